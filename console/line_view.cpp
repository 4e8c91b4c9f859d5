#include "console/line_view.hpp"

#include <algorithm>

namespace console {

LineView::LineView(Screen& screen) : screen_(screen), start_column_(screen.state().column) {
  rows_.push_back(screen.state().row);
}

// The first row holds the bytes up to column 80 (none when the row is already full); every
// further row holds 80.
std::size_t LineView::piece_of(std::size_t index) const {
  const auto first = static_cast<std::size_t>(row_full_column - start_column_);
  return index < first ? 0 : 1 + (index - first) / screen_columns;
}

int LineView::column_of(std::size_t index) const {
  const auto first = static_cast<std::size_t>(row_full_column - start_column_);
  if (index < first) return start_column_ + static_cast<int>(index);
  return 1 + static_cast<int>((index - first) % screen_columns);
}

void LineView::claim_next_row() {
  ConsoleState& state = screen_.state();
  const int from = rows_.back();
  state.row = from;
  state.column = 1;
  const bool scrolls = from >= text_window_last_row;
  screen_.end_line();
  if (scrolls) {
    // Row 25 lies outside the text window and stays where it is.
    for (int& row : rows_) {
      if (row <= text_window_last_row) --row;
    }
  }
  rows_.push_back(state.row);
}

void LineView::show(std::string_view line) {
  ConsoleState& state = screen_.state();
  const std::size_t count = std::max(line.size(), shown_length_);
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t piece = piece_of(index);
    while (rows_.size() <= piece) claim_next_row();
    state.row = rows_[piece];
    state.column = column_of(index);
    screen_.put_byte(index < line.size() ? static_cast<std::uint8_t>(line[index]) : std::uint8_t{0x20});
  }
  shown_length_ = line.size();
}

GridPosition LineView::position_before(std::size_t index) const {
  if (index == 0) return {rows_.front(), start_column_};
  return {rows_[piece_of(index - 1)], column_of(index - 1) + 1};
}

GridPosition LineView::cursor_cell(std::size_t index) const {
  const std::size_t piece = piece_of(index);
  if (piece < rows_.size()) return {rows_[piece], column_of(index)};
  // Behind a line that fills its last row the cursor shows at the start of the row below, when
  // that row can be shown without scrolling; at the bottom of the text window it stays on column 80.
  const int last = rows_.back();
  if (last < text_window_last_row) return {last + 1, 1};
  return {last, screen_columns};
}

void LineView::move_print_position_to(std::size_t index) {
  const GridPosition position =
      index < shown_length_ ? GridPosition{rows_[piece_of(index)], column_of(index)} : position_before(index);
  screen_.state().row = position.row;
  screen_.state().column = position.column;
}

void LineView::move_print_position_behind_line() {
  move_print_position_to(shown_length_);
  if (screen_.state().column == row_full_column) screen_.end_line();
}

}  // namespace console
