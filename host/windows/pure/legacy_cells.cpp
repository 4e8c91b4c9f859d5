/*
 * Copies the console's grid, whose rows and columns count from 1, into one flat vector of window
 * cells, cutting off what does not fit; a separate function turns the cursor's shape into a
 * height.
 */
#include "host/windows/pure/legacy_cells.hpp"

#include <algorithm>
#include <string>

#include "host/pc/cp437.hpp"
#include "host/terminal/size_notice.hpp"

namespace host {

std::vector<LegacyCell> legacy_cells(const console::ConsoleState& state, int rows, int columns) {
  // Negative sizes become 0 here, since the casts below would turn them into huge counts.
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  std::vector<LegacyCell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  const bool notice = rows < console::screen_rows || columns < console::screen_columns;
  // The notice takes the window's last row from the grid; with 0 rows this is -1 and the loop does
  // not run.
  const int grid_rows = std::min(console::screen_rows, notice ? rows - 1 : rows);
  const int grid_columns = std::min(console::screen_columns, columns);
  auto at = [&](int row, int column) -> LegacyCell& {
    // With 80 columns, row 2, column 1 is index 80.
    return cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column - 1)];
  };
  for (int row = 1; row <= grid_rows; ++row) {
    for (int column = 1; column <= grid_columns; ++column) {
      const console::Cell& cell = state.cell(row, column);
      // Every glyph of code page 437 lies in the Basic Multilingual Plane: one UTF-16 unit.
      at(row, column) = LegacyCell{static_cast<char16_t>(cp437_to_unicode(cell.character)),
                                   legacy_attribute(cell.attribute)};
    }
  }
  if (notice && rows > 0) {
    const std::string text = size_notice(rows, columns);
    // A notice wider than the window is cut at its right edge.
    for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(columns); ++i) {
      at(rows, static_cast<int>(i) + 1) = LegacyCell{static_cast<char16_t>(text[i]), 0x07};
    }
  }
  return cells;
}

int legacy_cursor_size(console::CursorShape shape, int user_size) {
  switch (shape) {
    case console::CursorShape::underline:
      return 25;
    case console::CursorShape::half_block:
      return 50;
    case console::CursorShape::user:
      return user_size;
  }
  return user_size;
}

}  // namespace host
