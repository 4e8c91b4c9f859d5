// The emulated terminal made to behave as the terminals it stands for: one that does not give a
// direct colour back when asked (the default), and konsole's insert-character.

#include "tests/support/vterm_screen.hpp"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

using Kind = VtermScreen::Colour::Kind;

TEST(VtermScreen, AnswersThatItDoesNotKnowTheSgrUnlessToldToReportDirectColours) {
  VtermScreen plain;
  // The status request is split over the two feeds, its "$q" in the first and its "m" and
  // terminator in the second, so the terminal has to keep the unfinished sequence between calls.
  plain.feed("\x1b[>c\x1b[48;2;1;2;3m\x1bP$q");
  plain.feed("m\x1b\\\x1b[0m\x1b[c");
  const std::string answers = plain.take_replies();
  EXPECT_NE(answers.find("\x1bP0$r\x1b\\"), std::string::npos) << answers;
  EXPECT_EQ(answers.find("48:2"), std::string::npos) << answers;
  EXPECT_LT(answers.find("\x1bP0$r"), answers.find("\x1b[?1;2c")) << "in the order asked";

  VtermScreen direct;
  direct.set_reports_direct_colour(true);
  direct.feed("\x1b[48;2;1;2;3m\x1bP$qm\x1b\\");
  EXPECT_NE(direct.take_replies().find("48:2:1:2:3"), std::string::npos);
}

TEST(VtermScreen, InsertCharacterFillsWithTheDefaultColoursWhenToldToBehaveAsKonsole) {
  for (bool konsole : {false, true}) {
    VtermScreen screen;
    if (konsole) screen.set_fills_with_default("@");
    // The screen is filled with indexed colour 4 and AB written at columns 1 and 2 of row 5.
    // Inserting three cells there moves AB to columns 4 and 5, and x then takes column 1, which
    // leaves columns 2 and 3 to show what the insert filled with.
    screen.feed("\x1b[48;5;4m\x1b[2J\x1b[5;1HAB\x1b[1;1H\x1b[5;1H\x1b[3@x");
    for (int column = 1; column <= 3; ++column) {
      // The first inserted cell is written over with "x" in the pen in force.
      if (column == 1) continue;
      EXPECT_EQ(screen.background(5, column).kind, konsole ? Kind::terminal_default : Kind::indexed)
          << "column " << column << (konsole ? " like konsole" : "");
    }
    EXPECT_TRUE(screen.background(5, 1).is_index(4)) << "the pen in force is kept round the insert";
    EXPECT_EQ(screen.row_text(5, 1, 5), "x  AB");
    EXPECT_TRUE(screen.background(5, 4).is_index(4));
  }
}

TEST(VtermScreen, ErasesFillWithTheDefaultColoursWhenToldToBehaveAsScreenWithoutBce) {
  VtermScreen screen;
  screen.set_fills_with_default("@PJKX");
  screen.feed("\x1b[48;5;4m\x1b[2J\x1b[3;1HABCD\x1b[3;1H\x1b[P\x1b[4;5H\x1b[K\x1b[5;1H\x1b[2X");
  EXPECT_EQ(screen.background(1, 1).kind, Kind::terminal_default) << "erase in display";
  // Deleting the A pulls the rest of the row one column left, so the blank that the delete itself
  // makes comes in at the right edge, column 80.
  EXPECT_EQ(screen.row_text(3, 1, 4), "BCD ");
  EXPECT_TRUE(screen.background(3, 1).is_index(4)) << "the cells written keep their colours";
  EXPECT_EQ(screen.background(3, 80).kind, Kind::terminal_default) << "delete-character";
  EXPECT_EQ(screen.background(4, 6).kind, Kind::terminal_default) << "erase in line";
  EXPECT_EQ(screen.background(5, 2).kind, Kind::terminal_default) << "erase characters";
  // Erasing characters does not move the cursor, so x lands at column 1 of row 5.
  screen.feed("x");
  EXPECT_TRUE(screen.background(5, 1).is_index(4)) << "the pen in force is kept";
}

}  // namespace
}  // namespace testing_support
