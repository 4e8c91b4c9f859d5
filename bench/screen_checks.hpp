#pragma once
// What the benchmarks look for on the emulated screen: the title menu complete, the refusal under
// it, the track prompt and the digit typed behind it.

#include <string>
#include <string_view>

#include "bench/pty_child.hpp"

namespace bench {

// Whether a row begins at `column` with `text` and is blank everywhere else.
bool row_shows(const Screen& screen, int row, int column, std::string_view text);

// The text of the menu's last row, which the picture that completes the menu holds.
inline constexpr std::string_view menu_last_text = "Select an option (enter to quit):";
// Every row of the title menu as drawn, and nothing on row 12.
bool menu_complete(const Screen& screen);
// "Try again!" at the start of row 12, under the menu.
bool menu_refusal_shown(const Screen& screen);
// The track editor's prompt on row 1.
bool track_prompt_shown(const Screen& screen);
// The column right behind the track prompt, where the typed line begins.
inline constexpr int track_line_column = 37;
// The character the cell right behind the track prompt shows.
std::string typed_at_track_prompt(const Screen& screen);

}  // namespace bench
