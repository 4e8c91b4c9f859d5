#pragma once
// The sequences that set the terminal's cursor: whether it shows (DECTCEM), its shape (DECSCUSR)
// and its colour (OSC 12). The renderer sends them as the picture asks; what gives the user's
// cursor back as it was is decided with the terminal's quirks (host/terminal_quirks.hpp).

#include <string>
#include <string_view>

#include "console/console_state.hpp"
#include "host/terminal/sgr.hpp"
#include "host/terminal/terminal_quirks.hpp"

namespace host {

inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view show_cursor = "\x1b[?25h";

// The sequence that gives the terminal's cursor this shape (DECSCUSR; on the Linux console its own
// CSI ? Ps c); `user` is the terminal's own shape. Empty where the shape is not set.
std::string_view cursor_style(console::CursorShape shape, CursorShapes shapes = CursorShapes::decscusr);

// The sequence that gives the cursor this colour, written as X writes an RGB colour (`rgb:RR/GG/BB`,
// OSC 12). Like every string sent to the terminal it ends with ST (ESC \), not the bell that the
// terminfo entries write (Cs, Cr): mlterm drops the byte after a string that the bell ends.
std::string cursor_colour(Rgb colour);

}  // namespace host
