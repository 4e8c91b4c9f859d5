#include "host/web/pure/cell_changes.hpp"

#include "host/pc/cp437.hpp"

namespace host {

namespace {

// The PC's insert-mode cursor is the lower half of the cell; a cursor of the user's own shape
// (the end of a run) has no shape of its own in the page, which shows the PC's underline.
std::uint16_t cursor_shape_word(const console::ConsoleState& state) {
  if (!state.cursor_visible) return cell_changes::hidden;
  if (state.cursor_shape == console::CursorShape::half_block) return cell_changes::half_block;
  return cell_changes::underline;
}

}  // namespace

std::vector<std::uint16_t> CellChanges::take(const console::ConsoleState& state) {
  const std::array<std::uint16_t, cell_changes::cursor_words> cursor{
      cursor_shape_word(state), static_cast<std::uint16_t>(state.cursor_row),
      static_cast<std::uint16_t>(state.cursor_column)};
  std::vector<std::uint16_t> words(cursor.begin(), cursor.end());
  for (std::size_t row = 0; row < front_.size(); ++row) {
    for (std::size_t column = 0; column < front_[row].size(); ++column) {
      const console::Cell cell = state.cells[row][column];
      if (known_ && cell == front_[row][column]) continue;
      front_[row][column] = cell;
      words.push_back(static_cast<std::uint16_t>(row * console::screen_columns + column));
      // Every glyph of code page 437 lies in the Basic Multilingual Plane.
      words.push_back(static_cast<std::uint16_t>(cp437_to_unicode(cell.character)));
      words.push_back(cell.attribute);
    }
  }
  const bool cursor_moved = !known_ || cursor != cursor_;
  known_ = true;
  cursor_ = cursor;
  if (words.size() == cell_changes::cursor_words && !cursor_moved) return {};
  return words;
}

}  // namespace host
