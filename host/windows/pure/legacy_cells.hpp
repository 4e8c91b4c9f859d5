#pragma once
// The grid in the Windows console's own cell model, for consoles that refuse virtual-terminal
// sequences: one UTF-16 glyph and one attribute word per cell, written with WriteConsoleOutputW.
// Pure, tested on any system.
//
// The console's attribute is the PC's text attribute bit for bit (blue, green, red, intensity, then
// the same for the background), except bit 7: the PC's blink is the console's bright background.
// The console cannot blink, so a blinking cell is shown steady in its colours; its background stays
// the dark one, as the PC shows it while blink is on.

#include <cstdint>
#include <vector>

#include "console/console_state.hpp"

namespace host {

struct LegacyCell {
  char16_t glyph = u' ';
  std::uint16_t attributes = 0x07;
  friend constexpr bool operator==(LegacyCell, LegacyCell) = default;
};

// The console attribute of a PC attribute.
constexpr std::uint16_t legacy_attribute(std::uint8_t pc_attribute) {
  return static_cast<std::uint16_t>(pc_attribute & 0x7F);
}

// The grid as the cells of a window of `rows` by `columns` (row after row, `columns` cells each):
// the part of the grid that fits, and when the window is smaller than the grid, the notice of the
// size it needs on its last row in light grey on black. Cells past the grid are blank.
std::vector<LegacyCell> legacy_cells(const console::ConsoleState& state, int rows, int columns);

// The cursor's size in percent of the cell, as SetConsoleCursorInfo takes it: an underline, or the
// lower half of the cell in insert mode; `user` is the size found at start.
int legacy_cursor_size(console::CursorShape shape, int user_size);

}  // namespace host
