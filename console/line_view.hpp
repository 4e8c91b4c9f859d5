#pragma once
// The typed line on the screen grid. The line is shown from the print position at which it began,
// byte after byte by the byte rule, so a long line runs on at column 1 of the following rows and
// scrolls the text window like any other output.

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/screen.hpp"

namespace console {

struct GridPosition {
  int row = 1;
  int column = 1;
  friend constexpr bool operator==(GridPosition, GridPosition) = default;
};

class LineView {
 public:
  // The line begins at the print position as it stands now (row full included).
  explicit LineView(Screen& screen);

  // Shows the line from its start, with blanks where a longer line stood before.
  void show(std::string_view line);

  // The cell at which the text cursor shows for the cursor index `index` of the shown line.
  GridPosition cursor_cell(std::size_t index) const;

  // Puts the print position where the cursor at `index` stands, for the line end behind Enter;
  // behind the last byte that is the row-full state when the line ends in column 80.
  void move_print_position_to(std::size_t index);

  // Puts the print position at the cell right behind the last byte, so that text written there
  // follows the line; behind a byte in column 80 that is column 1 of the next row.
  void move_print_position_behind_line();

 private:
  std::size_t piece_of(std::size_t index) const;
  int column_of(std::size_t index) const;
  // The byte-rule position before the byte at `index` is written (column 81 when the row is full).
  GridPosition position_before(std::size_t index) const;
  // Takes the next row for the line by a line end from the last one, scrolling when that is at
  // the bottom of the text window; the line's rows above move up with the scroll.
  void claim_next_row();

  Screen& screen_;
  int start_column_;
  // rows_[0] is the row the line began on; rows_[k] the row of the k-th run-on row.
  std::vector<int> rows_;
  std::size_t shown_length_ = 0;
};

}  // namespace console
