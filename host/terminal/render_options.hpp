#pragma once
// How the grid is drawn on a terminal of this process, the same choice on every platform.

#include "host/terminal/screen_renderer.hpp"

namespace host {

// Glyphs as UTF-8 where `utf8` (the locale's or the platform's encoding) says so; the exact VGA
// palette where COLORTERM says that the terminal shows 24-bit colour (`truecolor`, `24bit`).
RenderOptions render_options(bool utf8);

}  // namespace host
