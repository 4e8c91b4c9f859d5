// The painter's picture: the first holds every cell, the next ones only what changed, and the
// cursor comes with each picture in which it moved or changed its shape.

#include "host/web/pure/cell_changes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using host::CellChanges;
namespace words = host::cell_changes;

struct ChangedCell {
  int place;
  char32_t glyph;
  std::uint8_t attribute;
  friend bool operator==(const ChangedCell&, const ChangedCell&) = default;
};

std::vector<ChangedCell> cells_of(const std::vector<std::uint16_t>& changes) {
  std::vector<ChangedCell> cells;
  for (std::size_t at = words::cursor_words; at + words::words_per_cell <= changes.size();
       at += words::words_per_cell) {
    cells.push_back({changes[at], changes[at + 1], static_cast<std::uint8_t>(changes[at + 2])});
  }
  return cells;
}

TEST(CellChanges, TheFirstPictureHoldsEveryCellWithItsGlyphAndAttribute) {
  console::ConsoleState state;
  state.cell(1, 1) = {0xDB, 0x9E};  // a blinking yellow full block on blue
  state.cell(25, 80) = {0x01, 0x07};
  CellChanges changes;
  const std::vector<std::uint16_t> first = changes.take(state);
  ASSERT_EQ(first.size(), words::cursor_words + 2000 * words::words_per_cell);
  const std::vector<ChangedCell> cells = cells_of(first);
  EXPECT_EQ(cells.front(), (ChangedCell{0, U'\u2588', 0x9E}));
  EXPECT_EQ(cells[1], (ChangedCell{1, U' ', 0x07}));
  EXPECT_EQ(cells.back(), (ChangedCell{1999, U'\u263A', 0x07}));
}

TEST(CellChanges, LaterPicturesHoldOnlyTheChangedCellsAndNothingWhenNothingChanged) {
  console::ConsoleState state;
  CellChanges changes;
  changes.take(state);
  EXPECT_TRUE(changes.take(state).empty());

  state.cell(2, 3) = {'7', 0x07};
  state.cell(2, 4) = {' ', 0x70};  // the same glyph in other colours is a change too
  EXPECT_EQ(cells_of(changes.take(state)), (std::vector<ChangedCell>{{82, U'7', 0x07}, {83, U' ', 0x70}}));
  EXPECT_TRUE(changes.take(state).empty());

  changes.forget();
  EXPECT_EQ(cells_of(changes.take(state)).size(), 2000u);
}

TEST(CellChanges, TheCursorComesWhenItMovesChangesItsShapeOrHides) {
  console::ConsoleState state;
  CellChanges changes;
  std::vector<std::uint16_t> first = changes.take(state);
  EXPECT_EQ(first[0], words::hidden);

  struct Case {
    bool visible;
    console::CursorShape shape;
    int column;
    std::uint16_t shape_word;  // what the picture says; none when nothing is to be painted again
    bool painted;
  };
  const Case cases[] = {
      {true, console::CursorShape::underline, 32, words::underline, true},
      {true, console::CursorShape::underline, 33, words::underline, true},
      // The user's own shape (at the end) shows as the PC's underline: nothing to paint again.
      {true, console::CursorShape::user, 33, words::underline, false},
      {true, console::CursorShape::half_block, 33, words::half_block, true},
      {false, console::CursorShape::half_block, 33, words::hidden, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    state.cursor_visible = c.visible;
    state.cursor_shape = c.shape;
    state.cursor_column = c.column;
    const std::vector<std::uint16_t> picture = changes.take(state);
    if (!c.painted) {
      EXPECT_TRUE(picture.empty());
      continue;
    }
    ASSERT_EQ(picture.size(), words::cursor_words);
    EXPECT_EQ(picture[0], c.shape_word);
    EXPECT_EQ(picture[1], 1);
    EXPECT_EQ(picture[2], c.column);
  }
}

}  // namespace
