// The exit screen of the real program on a pseudo-terminal: reached by Enter on the menu, the logo
// and the board list as the fixture shows them, the stars in red running round, a key ending the
// run with the last frame left on a terminal that is given back; then with the keys from a file and
// from a pipe.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/menu_screen.hpp"
#include "tests/support/file_contents.hpp"

namespace e2e {
namespace {

using testing_support::ExitStatus;

// The exit screen's first frame as the fixture gives it: per row, the glyph of each column.
std::vector<std::vector<std::string>> fixture_glyphs() {
  std::istringstream file(
      testing_support::file_contents(std::string(ZORBL_EDITOR_FIXTURES) + "/exit_screen.txt"));
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(file, line);) {
    std::vector<std::string> glyphs;
    for (const char byte : line) {
      // A UTF-8 continuation byte belongs to the glyph before it.
      if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80 && !glyphs.empty()) {
        glyphs.back().push_back(byte);
      } else {
        glyphs.emplace_back(1, byte);
      }
    }
    glyphs.resize(80, " ");
    rows.push_back(glyphs);
  }
  return rows;
}

// Whether the logo and the board list stand as in the fixture: rows 2 to 21 inside the border.
bool shows_logo_and_board_list(const VtermScreen& screen) {
  static const auto rows = fixture_glyphs();
  if (rows.size() != 25) return false;
  for (int r = 2; r <= 21; ++r) {
    for (int c = 2; c <= 79; ++c) {
      if (screen.text(r, c) != rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]) {
        return false;
      }
    }
  }
  return true;
}

// The phase (1 to 5) of the border that the screen shows whole, or nothing while no phase is shown
// on all four edges: the stars stand every fifth cell, row 1 from column 1, 5, 4, 3, 2 in phases
// 1 to 5, row 22 from column 2, 3, 4, 5, 1, column 80 from row 5, 4, 3, 2, 6 and column 1 from row
// 3, 4, 5, 6, 2.
std::optional<int> border_phase(const VtermScreen& screen) {
  struct Phase {
    int row_1, row_22, column_80, column_1;
  };
  static constexpr Phase phases[] = {{1, 2, 5, 3}, {5, 3, 4, 4}, {4, 4, 3, 5}, {3, 5, 2, 6}, {2, 1, 6, 2}};
  const auto mark = [](int place, int first) {
    return place >= first && (place - first) % 5 == 0 ? "*" : " ";
  };
  for (int p = 0; p < 5; ++p) {
    const Phase& phase = phases[p];
    bool whole = true;
    for (int c = 1; c <= 80 && whole; ++c) {
      whole = screen.text(1, c) == mark(c, phase.row_1) && screen.text(22, c) == mark(c, phase.row_22);
    }
    for (int r = 2; r <= 21 && whole; ++r) {
      whole = screen.text(r, 80) == mark(r, phase.column_80) && screen.text(r, 1) == mark(r, phase.column_1);
    }
    if (whole) return p + 1;
  }
  return std::nullopt;
}

bool shows_exit_screen(const VtermScreen& screen) {
  return border_phase(screen).has_value() && shows_logo_and_board_list(screen);
}

class ExitScreenOnTerminal : public ::testing::Test {
 protected:
  GameDirectory game;
};

TEST_F(ExitScreenOnTerminal, EnterOnTheMenuShowsItWithRedStarsRunningUntilAKeyEndsTheRun) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));
  session.send("\r");
  ASSERT_TRUE(session.wait_until(shows_exit_screen, "the exit screen with a whole border"));

  const VtermScreen& screen = session.screen();
  // The stars in red on black, the logo and the list in light grey on black.
  for (int r = 1; r <= 22; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (screen.text(r, c) == " ") continue;
      const bool border = r == 1 || r == 22 || c == 1 || c == 80;
      EXPECT_TRUE(screen.foreground(r, c).is_index(border ? 1 : 7)) << "row " << r << " column " << c;
      EXPECT_TRUE(screen.background(r, c).is_index(0)) << "row " << r << " column " << c;
    }
  }
  EXPECT_FALSE(screen.cursor_visible());

  // The border moves: a later picture shows another phase.
  const int first_phase = *border_phase(screen);
  ASSERT_TRUE(session.wait_until(
      [&](const VtermScreen& now) {
        const auto phase = border_phase(now);
        return phase && *phase != first_phase && shows_logo_and_board_list(now);
      },
      "the border in another phase"));
  EXPECT_TRUE(session.running());

  session.send("x");
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  // The last frame stays on the terminal; the cursor is back, behind the last mark of column 1.
  EXPECT_TRUE(border_phase(screen).has_value()) << screen.screen_text();
  EXPECT_TRUE(shows_logo_and_board_list(screen)) << screen.screen_text();
  EXPECT_EQ(screen.row_text(25), std::string(80, ' '));
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 2);
  EXPECT_TRUE(terminal_given_back(session));
}

TEST(ExitScreenWithKeysFromAFile, ReadsTheInputToItsEndAndEndsWithStatusZero) {
  GameDirectory game;
  // Enter leaves the menu; the rest is read away by the exit screen before any frame.
  PtySession session(game.options_with_input_file("\r\rabc"));

  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  const VtermScreen& screen = session.screen();
  EXPECT_TRUE(shows_logo_and_board_list(screen)) << screen.screen_text();
  EXPECT_EQ(screen.row_text(1), std::string(80, ' ')) << "no frame of the border was drawn";
  EXPECT_EQ(screen.row_text(22), std::string(80, ' '));
  EXPECT_TRUE(terminal_given_back(session));
}

// Keys from a pipe that stays open: the stars run as on a terminal's keys, until the pipe's first
// byte, or its end, ends the run.
struct PipeEnd {
  const char* name;
  bool closed;  // the pipe's end; otherwise a byte
  friend void PrintTo(const PipeEnd& end, std::ostream* out) { *out << end.name; }
};

class ExitScreenWithKeysFromAPipe : public ::testing::TestWithParam<PipeEnd> {
 protected:
  GameDirectory game;
};

TEST_P(ExitScreenWithKeysFromAPipe, RunsTheStarsUntilTheInputsNextByteOrItsEnd) {
  PtyOptions options = game.options();
  options.input = testing_support::Stream::pipe;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  session.write_input("\r");
  ASSERT_TRUE(session.wait_until(shows_exit_screen, "the exit screen with a whole border"));
  const int first_phase = *border_phase(session.screen());
  ASSERT_TRUE(session.wait_until(
      [&](const VtermScreen& now) {
        const auto phase = border_phase(now);
        return phase && *phase != first_phase && shows_logo_and_board_list(now);
      },
      "the border in another phase"));
  EXPECT_TRUE(session.running());

  if (GetParam().closed) {
    session.close_input();
  } else {
    session.write_input("x");
  }
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_TRUE(shows_exit_screen(session.screen())) << session.screen().screen_text();
  EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Ends, ExitScreenWithKeysFromAPipe,
                         ::testing::Values(PipeEnd{"AByte", false}, PipeEnd{"TheEnd", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
