#pragma once
// A picture of an emulated terminal's screen as SVG: a black ground, the cells' backgrounds, their
// glyphs in a monospace font, one piece of text per run of cells of one colour, and the cursor
// when it is shown. A cell is 9 by 16 pixels, the PC's text mode cell.

#include <string>
#include <string_view>

#include "tests/support/vterm_screen.hpp"

namespace screenshots {

constexpr int cell_width = 9;
constexpr int cell_height = 16;

// `title` names the picture for readers that cannot see it.
std::string svg_picture(const testing_support::VtermScreen& screen, std::string_view title);

}  // namespace screenshots
