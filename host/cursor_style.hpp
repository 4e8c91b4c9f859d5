#pragma once
// The cursor's shape as the terminal sets it (DECSCUSR).

#include "console/console_state.hpp"

namespace host {

// The sequence that gives the terminal's cursor this shape; `user` is the terminal's own shape.
const char* cursor_style(console::CursorShape shape);

}  // namespace host
