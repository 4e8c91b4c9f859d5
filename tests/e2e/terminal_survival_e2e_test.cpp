// The terminal survives everything: signals from outside, a stop and a return, resizes, small and
// large windows, a hang-up, a crash, a closed pipe, keys typed while the input is redirected. After
// each, the terminal is as the program found it.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "tests/e2e/crashing_program.hpp"
#include "tests/e2e/menu_screen.hpp"

namespace e2e {
namespace {

using CursorShape = testing_support::VtermScreen::CursorShape;
using testing_support::ExitStatus;
using testing_support::Stream;

bool raw_without_echo(const termios& modes) {
  return (modes.c_lflag & (ECHO | ICANON | ISIG)) == 0 && (modes.c_iflag & (IXON | ICRNL)) == 0;
}

class TerminalSurvival : public ::testing::Test {
 protected:
  GameDirectory game;
};

// SIGTERM, SIGHUP, SIGINT and SIGQUIT from outside end the run in order.
class EndingSignal : public TerminalSurvival, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, AtTheMenuGivesTheTerminalBackAndEndsWith128PlusTheSignal) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  session.send_signal(GetParam());
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + GetParam()));
  EXPECT_EQ(session.screen().cursor_shape(), CursorShape::block) << "the terminal's own cursor shape";
  EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(FromOutside, EndingSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The wait for a key on a pipe that stays silent still acts on a signal.
TEST_F(TerminalSurvival, SigtermWhileTheKeysComeFromASilentPipeEndsInOrder) {
  PtyOptions options = game.options();
  options.input = Stream::pipe;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));

  session.send_signal(SIGTERM);
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
  EXPECT_TRUE(terminal_given_back(session));
}

TEST_F(TerminalSurvival, StopGivesTheTerminalBackAndContinueTakesItAgainAndRepaints) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  session.send_signal(SIGTSTP);
  ASSERT_TRUE(session.wait_stopped());
  const auto stopped_modes = session.modes_now();
  ASSERT_TRUE(stopped_modes);
  EXPECT_TRUE(testing_support::same_modes(*stopped_modes, session.modes_before()))
      << testing_support::stty_g(*stopped_modes) << " while stopped, "
      << testing_support::stty_g(session.modes_before()) << " before";
  EXPECT_TRUE(
      session.wait_until([](const VtermScreen& s) { return s.cursor_visible(); }, "the cursor shown"));
  // The shell writes on the screen meanwhile.
  session.write_to_terminal("\r\n[1]+  Stopped                 zorbl-edit\r\n$ fg\r\n");
  ASSERT_TRUE(session.wait_until(
      [](const VtermScreen& s) { return some_row_begins_with(s, "[1]+  Stopped"); }, "the shell's message"));

  session.send_signal(SIGCONT);
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_FALSE(session.screen().cursor_visible());
  const auto continued_modes = session.modes_now();
  ASSERT_TRUE(continued_modes);
  EXPECT_TRUE(raw_without_echo(*continued_modes)) << testing_support::stty_g(*continued_modes);

  // The keys still work.
  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));

  session.send_signal(SIGTERM);
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
  EXPECT_TRUE(terminal_given_back(session));
}

TEST_F(TerminalSurvival, ContinueAfterAStopFromOutsideSetsTheModesAgainAndRepaints) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  // SIGSTOP cannot be caught: the program has no chance to give anything back, and whoever has the
  // terminal meanwhile sets its own modes and writes on it.
  session.send_signal(SIGSTOP);
  ASSERT_TRUE(session.wait_stopped());
  session.set_modes(session.modes_before());
  ASSERT_TRUE(another_program_writes(session));

  session.send_signal(SIGCONT);
  ASSERT_TRUE(wait_for_menu(session));
  const auto continued_modes = session.modes_now();
  ASSERT_TRUE(continued_modes);
  EXPECT_TRUE(raw_without_echo(*continued_modes)) << testing_support::stty_g(*continued_modes);

  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  session.send_signal(SIGTERM);
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
  EXPECT_TRUE(terminal_given_back(session));
}

// A terminal too small for the grid shows what fits and, on its last row, the size it needs.
bool shows_what_fits_and_the_notice(const VtermScreen& screen) {
  const auto rows = menu_rows();
  for (int r = 1; r < screen.rows(); ++r) {
    const std::string expected =
        rows[static_cast<std::size_t>(r - 1)].substr(0, static_cast<std::size_t>(screen.columns()));
    if (screen.row_text(r) != expected) return false;
  }
  static const std::regex size_needed(".*80.*25.*");
  return std::regex_match(screen.row_text(screen.rows()), size_needed);
}

TEST_F(TerminalSurvival, ShrinkingTheWindowShowsWhatFitsAndTheNoticeAndGrowingItTheWholeMenu) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  session.resize(20, 60);
  ASSERT_TRUE(session.wait_until(shows_what_fits_and_the_notice, "the menu cut to 60x20 and the notice"));

  session.resize(25, 80);
  ASSERT_TRUE(wait_for_menu(session));
  const auto& screen = session.screen();
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      ASSERT_TRUE(screen.foreground(r, c).is_index(7) && screen.background(r, c).is_index(0))
          << "the colours of row " << r << " column " << c;
    }
  }
  // The keys still work.
  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));

  session.send_signal(SIGTERM);
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
  EXPECT_TRUE(terminal_given_back(session));
}

TEST_F(TerminalSurvival, StartingInASmallWindowShowsTheNoticeFromTheFirstPicture) {
  PtyOptions options = game.options();
  options.rows = 20;
  options.columns = 60;
  PtySession session(options);
  ASSERT_TRUE(session.wait_until(shows_what_fits_and_the_notice, "the menu cut to 60x20 and the notice"));

  session.send("\r");
  ASSERT_TRUE(session.wait_until_or_end(
      [](const VtermScreen& s) { return !shows_what_fits_and_the_notice(s); }, "the menu gone"));
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
  EXPECT_TRUE(terminal_given_back(session));
}

// On a terminal that leaves erased cells in its own colours (GNU screen with `bce off`, as the
// emulated terminal behaves here), the cells right of the small window's notice are covered as the
// picture's are, in the PC's black, a wider window's beyond the 80 columns left in its own.
TEST_F(TerminalSurvival, TheNoticesRowIsCoveredWhereTheTerminalLeavesErasedCellsInItsOwnColours) {
  struct Window {
    int rows, columns;
  };
  for (const Window window : {Window{20, 60}, Window{20, 100}}) {
    PtyOptions options = game.options();
    options.environment["TERM"] = "screen";
    options.fills_with_default = "@PJKX";
    options.rows = window.rows;
    options.columns = window.columns;
    PtySession session(options);
    ASSERT_TRUE(session.wait_until(
        [](const VtermScreen& s) { return s.row_text(20).find("80x25") != std::string::npos; },
        "the notice"));
    const auto& screen = session.screen();
    using Kind = VtermScreen::Colour::Kind;
    for (int c = 1; c <= window.columns; ++c) {
      EXPECT_EQ(screen.background(20, c).kind == Kind::terminal_default, c > 80)
          << window.columns << " columns: column " << c << " of the notice's row";
    }
    session.send_signal(SIGTERM);
    EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
    EXPECT_TRUE(terminal_given_back(session));
  }
}

TEST_F(TerminalSurvival, ALargerWindowHasTheGridAtTheTopLeftAndTheRestBlank) {
  PtyOptions options = game.options();
  options.rows = 30;
  options.columns = 100;
  PtySession session(options);
  ASSERT_TRUE(session.wait_until([](const VtermScreen& s) { return s.row_text(11, 25, 33) == menu_prompt; },
                                 "the menu prompt"));

  const auto& screen = session.screen();
  const auto rows = menu_rows();
  for (int r = 1; r <= 30; ++r) {
    const std::string expected =
        r <= 25 ? rows[static_cast<std::size_t>(r - 1)] + std::string(20, ' ') : std::string(100, ' ');
    EXPECT_EQ(screen.row_text(r), expected) << "row " << r;
  }
  // Outside the 80x25 picture the window keeps its own colours (a light scheme is not painted
  // black); the picture's blanks are the PC's black, to its last cell.
  using Kind = VtermScreen::Colour::Kind;
  for (int r = 1; r <= 30; ++r) {
    for (int c = 1; c <= 100; ++c) {
      const bool outside = r > 25 || c > 80;
      EXPECT_EQ(screen.background(r, c).kind == Kind::terminal_default, outside)
          << "row " << r << " column " << c;
    }
  }

  session.send_signal(SIGTERM);
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
  EXPECT_TRUE(terminal_given_back(session));
}

// The window closes: the master side of the line goes away. There is no terminal left to look at;
// the program must see that and end, rather than wait or spin on a dead line.
TEST_F(TerminalSurvival, AHangUpEndsTheRunWithStatusOne) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  session.hang_up();
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(1));
}

TEST_F(TerminalSurvival, AHangUpDuringTheClosingPromptEndsTheRunWithStatusOne) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));
  session.send("%");
  ASSERT_TRUE(session.wait_for_text(14, 1, "Hit any key to return to system"));

  session.hang_up();
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(1));
}

// A report written to a pipe whose reader is gone fails; the program still ends in order.
TEST_F(TerminalSurvival, AReportToAClosedPipeEndsInOrderWithStatusOne) {
  PtyOptions options = game.options();
  options.output = Stream::pipe;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));

  session.close_standard_output();
  session.send("%");
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(1));
  EXPECT_TRUE(terminal_given_back(session));
}

TEST_F(TerminalSurvival, KeysTypedOnTheTerminalWhileTheInputIsRedirectedAreNotEchoed) {
  PtyOptions options = game.options();
  options.input = Stream::pipe;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));

  const auto modes = session.modes_now();
  ASSERT_TRUE(modes);
  EXPECT_TRUE(raw_without_echo(*modes)) << testing_support::stty_g(*modes);
  session.send("typed on the terminal");
  session.write_input("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  const auto rows = menu_rows();
  for (int r = 1; r <= 11; ++r)
    EXPECT_EQ(session.screen().row_text(r), rows[static_cast<std::size_t>(r - 1)]);
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(session.screen().row_text(r), std::string(80, ' '));

  session.close_input();
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_TRUE(terminal_given_back(session));
}

// In a locale that is not UTF-8, every glyph goes out as an ASCII stand-in.
TEST_F(TerminalSurvival, InTheCLocaleOnlyAsciiReachesTheTerminal) {
  PtyOptions options = game.options();
  options.environment["LANG"] = "C";
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  session.send("\r");
  ASSERT_TRUE(session.wait_until_or_end(
      [](const VtermScreen& s) { return s.row_text(11, 25, 33) != menu_prompt; }, "the menu gone"));
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));

  const std::string& out = session.terminal_output();
  const auto wide =
      std::find_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  EXPECT_EQ(wide, out.end()) << "a byte above ASCII at offset " << (wide - out.begin());
  EXPECT_TRUE(terminal_given_back(session));
}

// A crash (forced in a test-only program on the same host code) gives the terminal back by the
// emergency restore, and the signal still ends the process.
struct Crash {
  const char* how;
  int signal;
  friend void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.how; }
};

class CrashSignal : public TerminalSurvival, public ::testing::WithParamInterface<Crash> {};

TEST_P(CrashSignal, GivesTheTerminalBackAndEndsByTheSignal) {
  PtyOptions options = game.options();
  options.program = crashing_program();
  options.arguments = {GetParam().how};
  PtySession session(options);
  ASSERT_TRUE(session.wait_for_text(1, 1, "Any key crashes the program"));
  ASSERT_FALSE(session.screen().cursor_visible());

  session.send("c");
  EXPECT_EQ(session.wait_exit(), ExitStatus::killed_by(GetParam().signal));
  EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Forced, CrashSignal,
                         ::testing::Values(Crash{"segv", SIGSEGV}, Crash{"bus", SIGBUS}, Crash{"fpe", SIGFPE},
                                           Crash{"ill", SIGILL}, Crash{"abort", SIGABRT}),
                         [](const auto& info) { return std::string(info.param.how); });

}  // namespace
}  // namespace e2e
