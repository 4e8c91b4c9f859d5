#pragma once
// The sequences that set the terminal's cursor: whether it shows (DECTCEM) and its shape (DECSCUSR).
// The renderer sends them as the picture asks; the hosts' give-back sends them to leave the user's
// cursor as it was.

#include <string_view>

#include "console/console_state.hpp"

namespace host {

inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view show_cursor = "\x1b[?25h";

// The sequence that gives the terminal's cursor this shape; `user` is the terminal's own shape.
const char* cursor_style(console::CursorShape shape);

}  // namespace host
