#pragma once
// How the grid is drawn on the terminal of this process: the same choice on POSIX and in the Windows
// console (the web page paints its cells itself, host/web/page_surface.cpp).

#include "host/terminal/screen_renderer.hpp"

namespace host {

// Glyphs as UTF-8 where `utf8` (the locale's or the platform's encoding) says so; the exact VGA
// palette where COLORTERM says that the terminal shows 24-bit colour (colorterm_says_truecolor); on
// POSIX the terminal's traits decide it afterwards, with COLORTERM among their facts.
RenderOptions render_options(bool utf8);

}  // namespace host
