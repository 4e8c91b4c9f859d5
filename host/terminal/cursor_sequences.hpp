#pragma once
// The sequences that set the terminal's cursor: whether it shows (DECTCEM), its shape (DECSCUSR)
// and its colour (OSC 12, and OSC 112 for the terminal's own colour again).
// The renderer sends them as the picture asks; the hosts' give-back sends them to leave the user's
// cursor as it was.

#include <string>
#include <string_view>

#include "console/console_state.hpp"
#include "host/terminal/sgr.hpp"

namespace host {

inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view show_cursor = "\x1b[?25h";

// The sequence that gives the terminal's cursor this shape; `user` is the terminal's own shape.
const char* cursor_style(console::CursorShape shape);

// The sequence that gives the cursor this colour, written as X writes an RGB colour (`rgb:RR/GG/BB`,
// OSC 12). Like every string sent to the terminal it ends with ST (ESC \), not the bell that the
// terminfo entries write (Cs, Cr): mlterm drops the byte after a string that the bell ends.
std::string cursor_colour(Rgb colour);
// The terminal's own cursor colour again (OSC 112; terminfo's Cr).
inline constexpr std::string_view default_cursor_colour = "\x1b]112\x1b\\";

}  // namespace host
