// The Windows program under wine on a pseudo-terminal, as a person sees it in tmux: the menu cell
// for cell, each setting edited with its byte in the file, a refusal, the fatal report of "%", the
// exit screen ended by a key, a file that another program holds without sharing, a break at the
// prompt, and keys from a redirected standard input. Wine's console draws the console's cells on
// the terminal itself, so the screens are checked by their text and colours, not by their bytes.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "console/call_site.hpp"
#include "editor/config_file.hpp"
#include "tests/e2e/menu_screen.hpp"
#include "tests/e2e_windows/wine_session.hpp"
#include "tests/support/report_line.hpp"

namespace e2e_windows {
namespace {

using e2e::menu_prompt;
using e2e::menu_rows;
using e2e::shows_menu;
using std::chrono::milliseconds;
using testing_support::ExitStatus;
using testing_support::GameDirectory;
using testing_support::PtySession;
using testing_support::VtermScreen;

// Wine starts slowly on a busy machine; a passing test never waits this out.
constexpr milliseconds wine_timeout{60000};

class WindowsProgram : public ::testing::Test {
 protected:
  GameDirectory game;
  const std::string original = game.directory.read_file("zorbl.cfg");

  testing_support::PtyOptions options() const { return windows_options(game.directory.path()); }
  static ::testing::AssertionResult wait_for_menu(PtySession& session) {
    return session.wait_until(shows_menu, "the menu screen", wine_timeout);
  }
};

bool some_row_holds(const VtermScreen& screen, const std::string& text) {
  for (int r = 1; r <= screen.rows(); ++r) {
    if (screen.row_text(r).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string report_pattern(const std::string& message, const char* source_file) {
  return message + " in module ZORB     at address " +
         testing_support::hex4(console::CallSite::module_of(source_file)) + ":[0-9A-F]{4}";
}

TEST_F(WindowsProgram, ShowsTheMenuCellForCellInLightGreyOnBlackWithTheCursorHidden) {
  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));
  const VtermScreen& screen = session.screen();
  const auto rows = menu_rows();
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(screen.row_text(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
    for (int c = 1; c <= 80; ++c) {
      // Wine's console draws light grey on black in the terminal's own colours or as the colours 7
      // and 0; either is the PC's 7 on 0 on a terminal of the usual colours.
      const auto foreground = screen.foreground(r, c);
      const auto background = screen.background(r, c);
      ASSERT_TRUE(foreground.is_index(7) || foreground.kind == VtermScreen::Colour::Kind::terminal_default)
          << "row " << r << " column " << c;
      ASSERT_TRUE(background.is_index(0) || background.kind == VtermScreen::Colour::Kind::terminal_default)
          << "row " << r << " column " << c;
    }
  }
  EXPECT_FALSE(screen.cursor_visible());
  session.send("\r");
  EXPECT_EQ(session.press_until_exit("x", wine_timeout), ExitStatus::exit_code(0));
}

// Each setting, typed as a person types it, and the byte the file holds afterwards.
struct SettingEdit {
  std::string key;
  std::string prompt;
  std::string typed;
  std::int32_t position;
  std::uint8_t byte;
};

TEST_F(WindowsProgram, EachSettingEditedLandsAsItsByteInTheFile) {
  const SettingEdit edits[] = {
      {"1", "The # of track you wanna play (1-5):", "3\r", editor::field::track, 3},
      {"2", "The # of Hogs you want (0-255):", "17\r", editor::field::hog_count, 17},
      {"3", "Select the league you wanna play (1-3):", "2\r", editor::field::league, 2},
      {"4", "Select the type of race you wanna play (1-2):", "2\r", editor::field::race_type, 3},
  };
  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));
  std::string expected = original;
  for (const SettingEdit& edit : edits) {
    session.send(edit.key);
    // The cursor shows while a number is typed.
    ASSERT_TRUE(session.wait_until(
        [&](const VtermScreen& s) { return some_row_holds(s, edit.prompt) && s.cursor_visible(); },
        edit.prompt + " with the cursor shown", wine_timeout));
    session.send(edit.typed);
    ASSERT_TRUE(wait_for_menu(session)) << edit.prompt;
    expected[static_cast<std::size_t>(edit.position - 1)] = static_cast<char>(edit.byte);
    EXPECT_EQ(game.setting_byte(edit.position), edit.byte) << edit.prompt;
  }
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), expected) << "nothing else of the file changed";
  session.send("\r");
  EXPECT_EQ(session.press_until_exit("x", wine_timeout), ExitStatus::exit_code(0));
}

TEST_F(WindowsProgram, ARefusedKeyAndARefusedValueLeaveTheFileAsItWas) {
  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));
  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!", wine_timeout));
  session.send("1");
  ASSERT_TRUE(wait_for_menu(session));

  session.send("1");
  ASSERT_TRUE(session.wait_for_text(1, 1, "The # of track you wanna play (1-5):", wine_timeout));
  session.send("9\r");
  ASSERT_TRUE(
      session.wait_until([](const VtermScreen& s) { return e2e::some_row_begins_with(s, "Try again!"); },
                         "the refusal", wine_timeout));
  session.send("x");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), original);
  session.send("\r");
  EXPECT_EQ(session.press_until_exit("x", wine_timeout), ExitStatus::exit_code(0));
}

TEST_F(WindowsProgram, PercentGivesTheTypeMismatchReportAndStatusOne) {
  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));
  session.send("%");
  ASSERT_TRUE(session.wait_for_text(14, 1, "Hit any key to return to system", wine_timeout));
  const std::string report = session.screen().row_text(12);
  EXPECT_TRUE(
      std::regex_match(report.substr(0, 53), std::regex(report_pattern("Type mismatch", "main_menu.cpp"))))
      << report;
  EXPECT_TRUE(session.keeps_running()) << "the prompt waits for a key";
  EXPECT_EQ(session.press_until_exit("q", wine_timeout), ExitStatus::exit_code(1));
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), original);
}

// The exit screen's border of stars: its corners and edges hold a star or a blank, and some star
// is red.
bool shows_star_border(const VtermScreen& screen) {
  int red_stars = 0;
  for (int c = 1; c <= 80; ++c) {
    for (int r : {1, 22}) {
      const std::string cell = screen.text(r, c);
      if (cell != "*" && cell != " ") return false;
      if (cell == "*" && screen.foreground(r, c).is_index(1)) ++red_stars;
    }
  }
  return red_stars > 0 && !e2e::some_row_begins_with(screen, std::string(" Z O R B L E"));
}

TEST_F(WindowsProgram, TheExitScreenRunsUntilAKeyEndsTheRunWithStatusZero) {
  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));
  session.send("\r");
  ASSERT_TRUE(session.wait_until(shows_star_border, "the exit screen's red border of stars", wine_timeout));
  // The border runs: a later picture differs on its top row.
  const std::string first = session.screen().row_text(1);
  ASSERT_TRUE(
      session.wait_until([&](const VtermScreen& s) { return s.row_text(1) != first && shows_star_border(s); },
                         "the border moved on", wine_timeout));
  EXPECT_TRUE(session.running());
  session.send("x");
  EXPECT_EQ(session.wait_exit(wine_timeout), ExitStatus::exit_code(0));
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), original);
}

TEST_F(WindowsProgram, AFileHeldWithoutSharingByAnotherProgramIsPermissionDeniedAndUnchanged) {
  WineProgram game_holder(ZORBL_FILE_HOLDER_EXE, {(game.directory / "zorbl.cfg").string()});
  ASSERT_TRUE(game_holder.wait_for_output("held", wine_timeout)) << "the other program holds the file";

  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));
  session.send("2");
  ASSERT_TRUE(session.wait_for_text(1, 1, "The # of Hogs you want (0-255):", wine_timeout));
  session.send("17\r");
  ASSERT_TRUE(session.wait_until(
      [](const VtermScreen& s) { return e2e::some_row_begins_with(s, "Hit any key to return to system"); },
      "the closing prompt", wine_timeout));
  bool reported = false;
  for (int r = 1; r <= 25; ++r) {
    const std::string row = session.screen().row_text(r);
    if (row.starts_with("Permission denied")) {
      reported = std::regex_match(row.substr(0, 57),
                                  std::regex(report_pattern("Permission denied", "config_file.cpp")));
      EXPECT_TRUE(reported) << row;
    }
  }
  EXPECT_TRUE(reported) << session.screen().screen_text();
  EXPECT_EQ(session.press_until_exit("q", wine_timeout), ExitStatus::exit_code(1));
  EXPECT_EQ(game_holder.finish(wine_timeout), 0);
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), original);
}

TEST_F(WindowsProgram, CtrlCAtThePromptIsABreakWithStatusZeroAndTheFileUntouched) {
  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));
  session.send("2");
  ASSERT_TRUE(session.wait_for_text(1, 1, "The # of Hogs you want (0-255):", wine_timeout));
  session.send("12");
  ASSERT_TRUE(session.wait_for_text(1, 32, "12", wine_timeout));
  session.send("\x03");
  ASSERT_TRUE(session.wait_for_text(1, 32, "12*Break*", wine_timeout));
  EXPECT_EQ(session.press_until_exit("q", wine_timeout), ExitStatus::exit_code(0));
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), original);
}

TEST_F(WindowsProgram, KeysFromARedirectedInputAreItsBytes) {
  for (const auto stream : {testing_support::Stream::file, testing_support::Stream::pipe}) {
    const bool from_file = stream == testing_support::Stream::file;
    game.directory.write_file("zorbl.cfg", original);
    const std::string keys = from_file ? "217\r33\r" : "29\r31\r";
    testing_support::PtyOptions run = options();
    run.input = stream;
    if (from_file) {
      game.directory.write_file("keys", keys);
      run.input_file = game.directory / "keys";
    }
    PtySession session(run);
    if (!from_file) {
      session.write_input(keys);
      session.close_input();
    }
    EXPECT_EQ(session.wait_exit(wine_timeout), ExitStatus::exit_code(0)) << (from_file ? "file" : "pipe");
    EXPECT_EQ(game.setting_byte(editor::field::hog_count), from_file ? 17 : 9)
        << (from_file ? "file" : "pipe");
    EXPECT_EQ(game.setting_byte(editor::field::league), from_file ? 3 : 1) << (from_file ? "file" : "pipe");
  }
}

// A text file from Notepad or `echo 15>keys.txt` ends its lines with CR LF. The keys are the file's
// bytes, as on the PC: CR ends the first line's number, and LF, a key like any other at the menu,
// leaves for the exit screen, so the second line is never read. Scripts use --set instead.
TEST_F(WindowsProgram, KeysFromAWindowsTextFileEndAtTheLineFeedAfterTheFirstLine) {
  game.directory.write_file("keys.txt", "15\r\n31\r\n");
  testing_support::PtyOptions run = options();
  run.input = testing_support::Stream::file;
  run.input_file = game.directory / "keys.txt";
  PtySession session(run);
  EXPECT_EQ(session.wait_exit(wine_timeout), ExitStatus::exit_code(0));
  EXPECT_EQ(game.setting_byte(editor::field::track), 5);
  EXPECT_EQ(game.setting_byte(editor::field::league),
            static_cast<std::uint8_t>(original.at(editor::field::league - 1)))
      << "the second line is not read";
}

// A message before the screen waits for a key only in a console window made for the program alone
// (a double-click in Explorer). Wine's console on a Unix terminal has the program alone on it too,
// but it is the terminal, which stays: the program ends at once. (Wine makes no console a program can
// read from for CREATE_NEW_CONSOLE without a display, so the wait itself is tested through its
// decision, host/windows/console_ownership.)
TEST_F(WindowsProgram, AUsageErrorOnTheTerminalEndsWithoutWaitingForAKey) {
  testing_support::PtyOptions run = options();
  run.arguments.push_back("--bogus");
  PtySession session(run);
  EXPECT_EQ(session.wait_exit(wine_timeout), ExitStatus::exit_code(2));
  EXPECT_FALSE(some_row_holds(session.screen(), "Press a key")) << session.screen().row_text(1);
  EXPECT_TRUE(some_row_holds(session.screen(), "unknown option '--bogus'"));
}

TEST_F(WindowsProgram, AWindowSmallerThanTheGridShowsWhatFitsAndTheSizeItNeeds) {
  // Wine's console takes the terminal's size at its start and does not follow a resize later (it
  // sends no window size event), so the smaller window is one from the start; a resize while the
  // program runs is tested through the cell model.
  testing_support::PtyOptions run = options();
  run.rows = 20;
  run.columns = 70;
  PtySession session(run);
  ASSERT_TRUE(
      session.wait_for_text(20, 1, "zorbl-edit needs a terminal of 80x25; this one is 70x20", wine_timeout));
  const VtermScreen& screen = session.screen();
  EXPECT_EQ(screen.row_text(1), std::string(e2e::title_banner).substr(0, 70));
  EXPECT_EQ(screen.row_text(11, 25, 33), menu_prompt);
  EXPECT_EQ(screen.scrolled_lines(), 0);
  session.send("\r");
  EXPECT_EQ(session.press_until_exit("x", wine_timeout), ExitStatus::exit_code(0));
}

TEST_F(WindowsProgram, TheEndGivesTheCursorBack) {
  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_FALSE(session.screen().cursor_visible());
  session.send("\r");
  EXPECT_EQ(session.press_until_exit("x", wine_timeout), ExitStatus::exit_code(0));
  EXPECT_TRUE(session.screen().cursor_visible());
  EXPECT_TRUE(session.modes_given_back());
}

TEST_F(WindowsProgram, ACrashGivesTheCursorBackAndEndsWithTheExceptionsCode) {
  testing_support::PtyOptions run = options();
  run.arguments = {ZORBL_WINDOWS_CRASHING_EXE};
  PtySession session(run);
  ASSERT_TRUE(session.wait_for_text(1, 1, "Any key crashes the program", wine_timeout));
  EXPECT_FALSE(session.screen().cursor_visible());
  session.send("x");
  // STATUS_ACCESS_VIOLATION, 0xC0000005, of which a Unix exit status keeps the low byte.
  EXPECT_EQ(session.wait_exit(wine_timeout), ExitStatus::exit_code(5));
  EXPECT_TRUE(session.screen().cursor_visible()) << "the crash filter showed the cursor again";
  EXPECT_TRUE(session.modes_given_back());
}

TEST_F(WindowsProgram, AClosedConsoleEndsTheRunInOrderWithStatus129) {
  testing_support::PtyOptions run = options();
  run.arguments = {ZORBL_WINDOWS_CLOSING_EXE};
  PtySession session(run);
  EXPECT_EQ(session.wait_exit(wine_timeout), ExitStatus::exit_code(129));
  EXPECT_TRUE(e2e::some_row_begins_with(session.screen(), "ended in order"))
      << session.screen().screen_text();
  EXPECT_TRUE(session.screen().cursor_visible()) << "the console given back";
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), original);
}

}  // namespace
}  // namespace e2e_windows
