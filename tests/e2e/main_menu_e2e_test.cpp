// The title menu of the real program on a pseudo-terminal: its screen cell for cell, the refusal,
// the leaving, the fatal report of "%", and the terminal given back at the end; then the same
// program with its standard streams redirected.

#include <gtest/gtest.h>

#include <regex>

#include "console/call_site.hpp"
#include "tests/e2e/menu_screen.hpp"
#include "tests/support/report_line.hpp"

namespace e2e {
namespace {

using testing_support::ExitStatus;
using testing_support::hex4;
using testing_support::Stream;

// The report line of "%" at the menu: the address names the menu's source file and a line in it.
const std::regex& type_mismatch_report() {
  static const std::regex pattern("Type mismatch in module ZORB     at address " +
                                  hex4(console::CallSite::module_of("main_menu.cpp")) + ":[0-9A-F]{4}");
  return pattern;
}

class MainMenuOnTerminal : public ::testing::Test {
 protected:
  GameDirectory game;
};

TEST_F(MainMenuOnTerminal, ShowsTheMenuCellForCellInLightGreyOnBlackWithTheCursorHidden) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  const auto& screen = session.screen();
  const auto rows = menu_rows();
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(screen.row_text(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
    for (int c = 1; c <= 80; ++c) {
      ASSERT_TRUE(screen.foreground(r, c).is_index(7)) << "foreground of row " << r << " column " << c;
      ASSERT_TRUE(screen.background(r, c).is_index(0)) << "background of row " << r << " column " << c;
      ASSERT_FALSE(screen.blink(r, c)) << "row " << r << " column " << c;
    }
  }
  EXPECT_FALSE(screen.cursor_visible());
}

TEST_F(MainMenuOnTerminal, EnterLeavesTheMenuAndTheRunEndsWithTheTerminalGivenBack) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  session.send("\r");
  // The exit screen, where there is one, stays until a key.
  ASSERT_TRUE(session.wait_until_or_end(
      [](const VtermScreen& screen) { return screen.row_text(11, 25, 33) != menu_prompt; }, "the menu gone"));

  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
  EXPECT_TRUE(terminal_given_back(session));
}

TEST_F(MainMenuOnTerminal, SevenIsRefusedAndTheNextKeyIsSwallowedBeforeTheMenuComesBack) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  const auto& screen = session.screen();
  EXPECT_EQ(screen.row_text(11), menu_rows()[10]) << "the rest of row 11 stays empty";
  EXPECT_EQ(screen.row_text(12), "Try again!" + std::string(70, ' '));
  EXPECT_FALSE(screen.cursor_visible());

  // "1" would open the track editor on the menu; after the refusal it is only the key that goes on.
  session.send("1");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_FALSE(screen.cursor_visible());
  EXPECT_TRUE(session.running());
}

TEST_F(MainMenuOnTerminal, PercentEndsWithTheTypeMismatchReportAndTheClosingPrompt) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));

  session.send("%");
  ASSERT_TRUE(session.wait_for_text(14, 1, "Hit any key to return to system"));
  const auto& screen = session.screen();
  const std::string report = screen.row_text(12);
  EXPECT_TRUE(std::regex_match(report.substr(0, 53), type_mismatch_report())) << report;
  EXPECT_EQ(report.substr(53), std::string(27, ' '));
  EXPECT_EQ(screen.row_text(13), std::string(80, ' '));
  EXPECT_EQ(screen.row_text(14), "Hit any key to return to system" + std::string(49, ' '));
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(screen.row_text(r), menu_rows()[static_cast<std::size_t>(r - 1)]);
  EXPECT_TRUE(session.keeps_running()) << "the prompt waits for a key";

  // The keys typed during the prompt's short pause are emptied away; one after it ends the run.
  EXPECT_EQ(session.press_until_exit("q"), ExitStatus::exit_code(1));
  EXPECT_EQ(screen.cursor_row(), 15);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.cursor_shape(), testing_support::VtermScreen::CursorShape::block)
      << "the terminal's own shape";
  EXPECT_TRUE(terminal_given_back(session));
}

// Standard input from a file: its bytes are the keys, and its end at the menu is a quiet end.
struct RedirectedInput {
  const char* name;
  std::string bytes;
  std::string row_12;  // what the screen shows on row 12 at the end
  friend void PrintTo(const RedirectedInput& input, std::ostream* out) { *out << input.name; }
};

class MenuWithRedirectedInput : public ::testing::TestWithParam<RedirectedInput> {
 protected:
  GameDirectory game;
};

TEST_P(MenuWithRedirectedInput, EndsSilentlyWithExitStatusZeroAtTheEndOfInput) {
  PtySession session(game.options_with_input_file(GetParam().bytes));

  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  const auto& screen = session.screen();
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(screen.row_text(r), menu_rows()[static_cast<std::size_t>(r - 1)]);
  EXPECT_EQ(screen.row_text(12), padded(GetParam().row_12));
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(screen.row_text(r), std::string(80, ' ')) << "row " << r;
  EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(EndOfInput, MenuWithRedirectedInput,
                         ::testing::Values(RedirectedInput{"AtOnce", "", ""},
                                           RedirectedInput{"AfterTheRefusal", "7", "Try again!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuWithRedirectedOutput, PercentWritesTheReportToStandardOutputWithoutTheClosingPrompt) {
  GameDirectory game;
  PtyOptions options = game.options();
  options.output = Stream::pipe;
  PtySession session(options);
  // The screen is shown on the controlling terminal.
  ASSERT_TRUE(wait_for_menu(session));

  session.send("%");
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(1));
  const std::string& out = session.standard_output();
  ASSERT_EQ(out.size(), 2u + 53u + 2u) << out;
  EXPECT_EQ(out.substr(0, 2), "\r\n");
  EXPECT_TRUE(std::regex_match(out.substr(2, 53), type_mismatch_report())) << out;
  EXPECT_EQ(out.substr(55), "\r\n");
  for (int r = 12; r <= 25; ++r) {
    EXPECT_EQ(session.screen().row_text(r), std::string(80, ' '))
        << "nothing of the report on the screen, row " << r;
  }
  EXPECT_TRUE(terminal_given_back(session));
}

TEST(MenuWithKeysFromAFile, PercentShowsTheReportOnTheScreenWithoutTheClosingPrompt) {
  GameDirectory game;
  PtySession session(game.options_with_input_file("%"));

  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(1));
  const auto& screen = session.screen();
  const std::string report = screen.row_text(12);
  EXPECT_TRUE(std::regex_match(report.substr(0, 53), type_mismatch_report())) << screen.screen_text();
  EXPECT_EQ(screen.row_text(14), std::string(80, ' ')) << "no closing prompt";
  EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace e2e
