// The grid operations: print position, row full, the fit rule, scrolling of the text window only,
// tab targets, attributes and the failing ranges.

#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"
#include "tests/support/memory_host.hpp"

namespace {

using console::Screen;
using testing_support::row_text;
using testing_support::row_trimmed;

struct Position {
  int row;
  int column;
};

// Reads the print position, which is not the visible cursor. Column 81 stands for a full row:
// column 80 is written, and the move to the next row is still pending.
Position position(const Screen& screen) {
  return {screen.state().row, screen.state().column};
}

// A macro rather than a function, so that a failure is reported at the line of the calling test.
// The do-while makes it one statement.
#define EXPECT_POSITION(screen, r, c)        \
  do {                                       \
    EXPECT_EQ(position(screen).row, (r));    \
    EXPECT_EQ(position(screen).column, (c)); \
  } while (0)

// The common start of these tests: blank rows, print position at row 1, column 1, and attribute
// 0x07.
Screen cleared() {
  Screen screen;
  screen.clear_screen();
  return screen;
}

// Fills every row with its own letter, so that scrolling shows which row went where.
void label_rows(Screen& screen) {
  // Row 1 gets A, row 24 X and row 25 Y. Filling a row only leaves it full, and the next
  // move_cursor cancels that, so labelling scrolls nothing, not even at rows 24 and 25.
  for (int row = 1; row <= 25; ++row) {
    screen.move_cursor(row, 1);
    screen.write_text(std::string(80, static_cast<char>('A' + row - 1)));
  }
}

// Filling column 80 must not move to the next row by itself, or the line end would add a second
// move and leave an empty row between full lines.
TEST(Screen, EightyCharacterLineUsesOneRow) {
  Screen screen = cleared();
  screen.write_line(std::string(80, 'x'));
  EXPECT_POSITION(screen, 2, 1);
  screen.write_text("y");
  EXPECT_EQ(row_trimmed(screen.state(), 2), "y");
}

TEST(Screen, EightyCharacterTextLeavesRowFull) {
  Screen screen = cleared();
  screen.write_text(std::string(80, 'x'));
  EXPECT_POSITION(screen, 1, 81);
  screen.write_text("y");
  EXPECT_EQ(row_trimmed(screen.state(), 2), "y");
  EXPECT_POSITION(screen, 2, 2);
}

TEST(Screen, MoveCursorCancelsRowFull) {
  Screen screen = cleared();
  screen.write_text(std::string(80, 'x'));
  screen.move_cursor(5, 10);
  screen.write_text("y");
  EXPECT_EQ(screen.state().cell(5, 10).character, 'y');
  EXPECT_POSITION(screen, 5, 11);
}

// Without a column argument the pending column 81 is carried to the new row, so the next character
// goes to row 8 instead of row 7.
TEST(Screen, MoveCursorWithoutColumnKeepsRowFull) {
  Screen screen = cleared();
  screen.write_text(std::string(80, 'x'));
  screen.move_cursor(7);
  EXPECT_POSITION(screen, 7, 81);
  screen.write_text("y");
  EXPECT_EQ(row_trimmed(screen.state(), 8), "y");
}

TEST(Screen, MoveCursorRowOnlyAfterClearGoesToColumnOne) {
  Screen screen = cleared();
  screen.move_cursor(3);
  EXPECT_POSITION(screen, 3, 1);
}

// Scrolling waits for the next character or line end. An A still in row 1 shows that nothing has
// moved.
TEST(Screen, LastCellOfRows24And25FillsWithoutScrolling) {
  for (int row : {24, 25}) {
    Screen screen = cleared();
    label_rows(screen);
    screen.move_cursor(row, 80);
    screen.write_text("!");
    EXPECT_EQ(screen.state().cell(row, 80).character, '!');
    EXPECT_EQ(screen.state().cell(1, 1).character, 'A') << "row " << row;
    EXPECT_POSITION(screen, row, 81);
  }
}

// A line end on row 25 acts like one on row 24: rows 2 to 24 move up by one, row 24 becomes blank,
// and row 25 keeps its Y. The print position ends on row 24 in both cases.
TEST(Screen, LineEndAtBottomScrollsTextWindowOnly) {
  for (int row : {24, 25}) {
    Screen screen = cleared();
    label_rows(screen);
    screen.move_cursor(row, 5);
    screen.end_line();
    EXPECT_POSITION(screen, 24, 1);
    EXPECT_EQ(row_text(screen.state(), 1), std::string(80, 'B')) << "from row " << row;
    EXPECT_EQ(row_text(screen.state(), 23), std::string(80, 'X'));
    EXPECT_EQ(row_text(screen.state(), 24), std::string(80, ' '));
    EXPECT_EQ(row_text(screen.state(), 25), std::string(80, 'Y'));
  }
}

// The colour is changed after the clearing, so only the newly blanked row has 0x04. Row 23 holds
// what was row 24 and keeps its 0x07.
TEST(Screen, ScrolledInRowTakesCurrentAttribute) {
  Screen screen = cleared();
  screen.set_colour(4, 0);
  screen.move_cursor(24, 1);
  screen.end_line();
  EXPECT_EQ(screen.state().cell(24, 1).attribute, 0x04);
  EXPECT_EQ(screen.state().cell(23, 1).attribute, 0x07);
}

// The fit rule: a text longer than the rest of the row starts on the next row, unless it starts
// at column 1.
struct FitCase {
  int column;
  int length;
  int expected_row;
  int expected_column;
};

class WriteTextFit : public ::testing::TestWithParam<FitCase> {};

// From column c there are 81 - c cells left in the row. Column 51 leaves 30, so 30 characters just
// fit and end at column 81; column 52 leaves 29, so the whole text starts on row 4 and ends at
// column 31.
TEST_P(WriteTextFit, StartsWhereTheFitRuleSays) {
  const FitCase& c = GetParam();
  Screen screen = cleared();
  screen.move_cursor(3, c.column);
  screen.write_text(std::string(static_cast<std::size_t>(c.length), 'z'));
  // The first byte's cell:
  const int first_row = (c.length > 81 - c.column && c.column > 1) ? 4 : 3;
  const int first_column = first_row == 4 ? 1 : c.column;
  if (c.length > 0) {
    EXPECT_EQ(screen.state().cell(first_row, first_column).character, 'z');
  } else {
    EXPECT_EQ(row_text(screen.state(), 3), std::string(80, ' '));
  }
  EXPECT_POSITION(screen, c.expected_row, c.expected_column);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteTextFit,
                         ::testing::Values(FitCase{60, 30, 4, 31},  // does not fit: next row
                                           FitCase{1, 30, 3, 31},   // fits
                                           FitCase{51, 30, 3, 81},  // ends in column 80: row full
                                           FitCase{52, 30, 4, 31},  // one too many
                                           FitCase{1, 100, 4, 21},  // runs on from column 1
                                           FitCase{1, 0, 3, 1}));   // the empty text

// An empty text does not carry out the pending move to the next row. An empty line does end the
// row, but only once, giving row 2 and not row 3.
TEST(Screen, EmptyTextChangesNothingEvenWhenRowFull) {
  Screen screen = cleared();
  screen.write_text(std::string(80, 'x'));
  screen.write_text("");
  EXPECT_POSITION(screen, 1, 81);
  screen.write_line("");
  EXPECT_POSITION(screen, 2, 1);
}

struct TabCase {
  int from_column;
  int target;
  int expected_row;
  int expected_column;
  int blanks_written;  // on the row where the tab ends
};

class TabTo : public ::testing::TestWithParam<TabCase> {};

// Both rows are filled with dots first, so the test sees how many blanks the tab wrote, in which
// attribute, and that it stopped there.
TEST_P(TabTo, EndsAtTheTargetColumn) {
  const TabCase& c = GetParam();
  Screen screen = cleared();
  // Mark the row so that written blanks show.
  for (int row : {5, 6}) {
    screen.move_cursor(row, 1);
    screen.write_text(std::string(80, '.'));
  }
  screen.set_colour(2, 1);
  screen.move_cursor(5, c.from_column);
  screen.tab_to(c.target);
  EXPECT_POSITION(screen, c.expected_row, c.expected_column);
  const std::string row = row_text(screen.state(), c.expected_row);
  // A tab that stays on row 5 writes its blanks from the starting column; one that goes on to row
  // 6 writes them from column 1.
  const int start = c.expected_row == 5 ? c.from_column : 1;
  EXPECT_EQ(row.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(c.blanks_written)),
            std::string(static_cast<std::size_t>(c.blanks_written), ' '));
  if (c.blanks_written > 0) {
    EXPECT_EQ(screen.state().cell(c.expected_row, start).attribute, 0x12);
  }
  // The cell at the target column must still hold its dot, so the tab writes no blank too many.
  EXPECT_EQ(row[static_cast<std::size_t>(start - 1 + c.blanks_written)], '.');
}

// Targets below 1 count as column 1, and those above 80 wrap by 80: 90 becomes 10 and 81 becomes
// 1. A target left of the print position, as from 40 to 10, is reached on the next row behind nine
// blanks.
INSTANTIATE_TEST_SUITE_P(Cases, TabTo,
                         ::testing::Values(TabCase{1, 27, 5, 27, 26}, TabCase{40, 10, 6, 10, 9},
                                           TabCase{12, 12, 5, 12, 0}, TabCase{1, 0, 5, 1, 0},
                                           TabCase{1, -5, 5, 1, 0}, TabCase{1, 90, 5, 10, 9},
                                           TabCase{1, 81, 5, 1, 0}));

TEST(Screen, TabFromRowFullEndsTheLineFirst) {
  Screen screen = cleared();
  screen.write_text(std::string(80, 'x'));
  screen.tab_to(5);
  EXPECT_POSITION(screen, 2, 5);
}

// The low four bits of the foreground and the low three of the background, shifted by four, make
// the attribute; foreground 16 and above sets the top bit. For 20 on 2 that is 0x04 + 0x20 + 0x80
// = 0xA4, while background 8 loses its only bit and gives 0x00.
TEST(Screen, ColoursMakeTheAttribute) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  for (const Case& c : {Case{7, 0, 0x07}, Case{4, 0, 0x04}, Case{15, 1, 0x1F}, Case{20, 2, 0xA4},
                        Case{31, 15, 0xFF}, Case{0, 8, 0x00}, Case{9, 12, 0x49}}) {
    Screen screen = cleared();
    screen.write_text("a");
    screen.set_colour(c.foreground, c.background);
    screen.write_text("b");
    EXPECT_EQ(screen.state().cell(1, 1).attribute, 0x07) << "cells already there keep theirs";
    EXPECT_EQ(screen.state().cell(1, 2).attribute, c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST(Screen, ClearingBlanksEveryRowInTheCurrentAttribute) {
  Screen screen;
  label_rows(screen);
  screen.set_colour(4, 0);
  screen.clear_screen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(row_text(screen.state(), row), std::string(80, ' '));
    EXPECT_EQ(screen.state().cell(row, 80).attribute, 0x04);
  }
  EXPECT_POSITION(screen, 1, 1);
  EXPECT_FALSE(screen.state().cursor_visible);
}

// A refused call must leave the screen as it was, so arguments have to be checked before anything
// is stored. Foreground 4 with background 16 shows this: the valid half must not be taken over
// either.
TEST(Screen, OutOfRangeArgumentsAreIllegalFunctionCalls) {
  struct Case {
    const char* what;
    void (*call)(Screen&);
  };
  const Case cases[] = {
      {"row 26", [](Screen& s) { s.move_cursor(26, 1); }},
      {"row 0", [](Screen& s) { s.move_cursor(0, 1); }},
      {"column 0", [](Screen& s) { s.move_cursor(1, 0); }},
      {"column 81", [](Screen& s) { s.move_cursor(1, 81); }},
      {"negative row", [](Screen& s) { s.move_cursor(-1, 1); }},
      {"row only 26", [](Screen& s) { s.move_cursor(26); }},
      {"row only 0", [](Screen& s) { s.move_cursor(0); }},
      {"foreground 32", [](Screen& s) { s.set_colour(32, 0); }},
      {"foreground -1", [](Screen& s) { s.set_colour(-1, 0); }},
      {"background 16", [](Screen& s) { s.set_colour(4, 16); }},
      {"background -1", [](Screen& s) { s.set_colour(4, -1); }},
  };
  for (const Case& c : cases) {
    Screen screen = cleared();
    // A position other than row 1, column 1, so that a failing call that resets it would be
    // noticed.
    screen.move_cursor(4, 9);
    try {
      c.call(screen);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const console::Failure& failure) {
      EXPECT_EQ(failure.error_number, console::error::illegal_function_call) << c.what;
    }
    EXPECT_POSITION(screen, 4, 9);
    EXPECT_EQ(screen.state().attribute, 0x07) << c.what;
  }
}

TEST(Screen, EdgesOfTheRangesAreAccepted) {
  Screen screen = cleared();
  EXPECT_NO_THROW(screen.move_cursor(25, 1));
  EXPECT_NO_THROW(screen.move_cursor(1, 80));
  EXPECT_NO_THROW(screen.move_cursor(25));
  EXPECT_NO_THROW(screen.set_colour(31, 15));
  EXPECT_NO_THROW(screen.set_colour(0, 0));
}

// Unlike end_line, teletype scrolls all 25 rows: the Y of row 25 moves up to row 24 and the report
// takes row 25. It writes at the cursor, which is therefore first set to the print position.
TEST(Screen, ReportTextGoesAtTheCursorAndScrollsTheWholeScreenFromRow25) {
  Screen screen = cleared();
  label_rows(screen);
  screen.move_cursor(25, 1);
  screen.place_cursor_at_print_position();
  screen.teletype("\r\nok");
  EXPECT_EQ(row_text(screen.state(), 1), std::string(80, 'B'));
  EXPECT_EQ(row_text(screen.state(), 24), std::string(80, 'Y'));
  EXPECT_EQ(row_trimmed(screen.state(), 25), "ok");
}

// The print position follows each line break of a report down to row 24 and stays there, always in
// column 1. From row 25 it comes back to row 24, so later output is in the scrolling rows again.
TEST(Screen, ReportLineBreaksKeepThePrintPositionInTheTextWindow) {
  Screen screen = cleared();
  screen.move_cursor(23, 40);
  screen.follow_report_line_break();
  EXPECT_POSITION(screen, 24, 1);
  screen.follow_report_line_break();
  EXPECT_POSITION(screen, 24, 1);
  screen.move_cursor(25, 3);
  screen.follow_report_line_break();
  EXPECT_POSITION(screen, 24, 1);
}

}  // namespace
