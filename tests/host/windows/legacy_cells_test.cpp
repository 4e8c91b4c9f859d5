// The grid in the Windows console's own cell model: glyphs as UTF-16, the PC attribute as the
// console's, blink shown steady, and the notice of the size needed in a smaller window.

#include "host/windows/pure/legacy_cells.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

console::ConsoleState grid_with(std::uint8_t character, std::uint8_t attribute, int row = 1, int column = 1) {
  console::ConsoleState state;
  state.cell(row, column) = console::Cell{character, attribute};
  return state;
}

TEST(WindowsLegacyCells, AttributesAreThePcsWithBlinkShownSteady) {
  struct AttributeCase {
    std::uint8_t pc;
    std::uint16_t console;
  };
  const AttributeCase cases[] = {
      {0x07, 0x07},  // light grey on black
      {0x04, 0x04},  // red: the PC and the console both count blue in bit 0, red in bit 2
      {0x1E, 0x1E},  // yellow on blue
      {0x70, 0x70},  // black on light grey
      {0x0F, 0x0F},  // white
      {0x84, 0x04},  // blinking red: steady red, the background stays dark
      {0xF1, 0x71},  // blinking blue on light grey
  };
  for (const AttributeCase& c : cases) {
    const auto cells = host::legacy_cells(grid_with('A', c.pc), 25, 80);
    EXPECT_EQ(cells[0].attributes, c.console) << "PC attribute " << int{c.pc};
  }
}

TEST(WindowsLegacyCells, GlyphsAreCodePage437sInUnicode) {
  struct GlyphCase {
    std::uint8_t byte;
    char16_t glyph;
  };
  const GlyphCase cases[] = {{'A', u'A'},       {0xB3, u'\u2502'}, {0xC4, u'\u2500'},
                             {0xFA, u'\u00B7'}, {0x01, u'\u263A'}, {0x7F, u'\u2302'},
                             {0xDB, u'\u2588'}, {0x00, u' '},      {0xE1, u'\u00DF'}};
  for (const GlyphCase& c : cases) {
    const auto cells = host::legacy_cells(grid_with(c.byte, 0x07, 3, 5), 25, 80);
    EXPECT_EQ(cells[2 * 80 + 4].glyph, c.glyph) << "byte " << int{c.byte};
  }
}

TEST(WindowsLegacyCells, AWiderAndTallerWindowHasTheGridAtItsTopLeft) {
  const auto cells = host::legacy_cells(grid_with('Z', 0x04, 25, 80), 30, 100);
  ASSERT_EQ(cells.size(), 3000U);
  EXPECT_EQ(cells[24 * 100 + 79], (host::LegacyCell{u'Z', 0x04}));
  EXPECT_EQ(cells[24 * 100 + 80], (host::LegacyCell{u' ', 0x07}));
  EXPECT_EQ(cells[29 * 100 + 99], (host::LegacyCell{u' ', 0x07}));
}

TEST(WindowsLegacyCells, ASmallerWindowShowsWhatFitsAndTheNotice) {
  console::ConsoleState state;
  for (int row = 1; row <= 25; ++row)
    state.cell(row, 1) = console::Cell{static_cast<std::uint8_t>('a' + row - 1), 0x07};
  const int rows = 20;
  const int columns = 70;
  const auto cells = host::legacy_cells(state, rows, columns);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(rows * columns));
  EXPECT_EQ(cells[18 * columns].glyph, u's') << "the grid's rows down to the one above the notice";
  std::string last_row;
  for (int column = 0; column < columns; ++column)
    last_row += static_cast<char>(cells[19 * columns + column].glyph);
  const std::string notice = "zorbl-edit needs a terminal of 80x25; this one is 70x20";
  EXPECT_EQ(last_row.substr(0, notice.size()), notice);
}

TEST(WindowsLegacyCells, CursorSizes) {
  EXPECT_EQ(host::legacy_cursor_size(console::CursorShape::underline, 100), 25);
  EXPECT_EQ(host::legacy_cursor_size(console::CursorShape::half_block, 100), 50);
  EXPECT_EQ(host::legacy_cursor_size(console::CursorShape::user, 100), 100);
}

}  // namespace
