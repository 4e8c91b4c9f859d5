// The command line on a terminal: the editor started on a game directory given as its argument,
// and what is refused before anything is drawn (a directory that cannot be entered, a fault in the
// command line, a terminal that cannot place the cursor), each as one plain message.

#include <gtest/gtest.h>

#include <string>

#include "editor/config_file.hpp"
#include "tests/e2e/hog_prompt.hpp"
#include "tests/e2e/menu_screen.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;
using testing_support::TempDir;

bool has_escape(const std::string& bytes) {
  return bytes.find('\x1b') != std::string::npos;
}

TEST(GameDirectoryArgument, TheEditLandsThereAndNothingHere) {
  e2e::GameDirectory game;
  TempDir here;
  testing_support::PtyOptions options;
  options.working_directory = here.path();
  options.arguments = {game.directory.path().string()};
  PtySession session(options);
  ASSERT_TRUE(e2e::wait_for_menu(session));
  ASSERT_TRUE(e2e::open_hog_prompt_from_menu(session));
  session.send("17\r");
  ASSERT_TRUE(e2e::wait_for_menu(session));
  EXPECT_EQ(e2e::stored_hog_count(game), 17);
  session.send("x");
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
  EXPECT_TRUE(here.entries().empty());
  EXPECT_EQ(game.directory.entries(), std::vector<std::string>{"zorbl.cfg"});
  EXPECT_TRUE(session.modes_given_back());
}

struct RefusedStart {
  std::string title;
  std::vector<std::string> arguments;
  std::string term;
  int status;
  std::string line;  // what the terminal shows: one message, nothing else
};

void PrintTo(const RefusedStart& c, std::ostream* out) {
  *out << c.title;
}

class RefusedBeforeDrawing : public ::testing::TestWithParam<RefusedStart> {};

TEST_P(RefusedBeforeDrawing, OnePlainMessageAndTheFileUntouched) {
  const RefusedStart& c = GetParam();
  e2e::GameDirectory game;
  const std::string sample = testing_support::sample_config();
  testing_support::PtyOptions options = game.options();
  options.arguments = c.arguments;
  options.environment["TERM"] = c.term;
  PtySession session(options);
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(c.status));
  // The terminal turns the line feed into a carriage return and a line feed.
  EXPECT_EQ(session.terminal_output(), c.line + "\r\n");
  EXPECT_FALSE(has_escape(session.terminal_output()));
  EXPECT_TRUE(session.modes_given_back());
  EXPECT_TRUE(game.directory.read_file("zorbl.cfg") == sample);
  EXPECT_EQ(game.directory.entries(), std::vector<std::string>{"zorbl.cfg"});
}

// Broken at a blank, so that an 80-column terminal never breaks a word.
const std::string needs_a_terminal =
    "zorbl-edit: the editor needs a terminal that can show its screen, and this one\r\n"
    "  cannot place the cursor; --show and --set work without one";

INSTANTIATE_TEST_SUITE_P(
    Starts, RefusedBeforeDrawing,
    ::testing::Values(RefusedStart{"dumb_terminal", {}, "dumb", 1, needs_a_terminal},
                      RefusedStart{"dumb_terminal_with_a_directory", {"."}, "dumb", 1, needs_a_terminal},
                      RefusedStart{
                          "missing_directory",
                          {"no-such-directory"},
                          "xterm-256color",
                          1,
                          "zorbl-edit: cannot enter the directory 'no-such-directory': No such file or\r\n"
                          "  directory"},
                      RefusedStart{"usage_fault",
                                   {"--bogus"},
                                   "xterm-256color",
                                   2,
                                   "zorbl-edit: unknown option '--bogus'; try 'zorbl-edit --help'"},
                      RefusedStart{"refused_value",
                                   {"--set", "track=9"},
                                   "dumb",
                                   1,
                                   "zorbl-edit: refused track='9': track is a number from 1 to 5"}),
    [](const auto& info) { return info.param.title; });

// --show and --set need no screen: on a dumb terminal they work as anywhere.
TEST(DumbTerminal, ShowAndSetWorkWithoutAScreen) {
  e2e::GameDirectory game;
  testing_support::PtyOptions options = game.options();
  options.environment["TERM"] = "dumb";
  options.arguments = {"--set", "hogs=42"};
  {
    PtySession session(options);
    EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
    EXPECT_EQ(session.terminal_output(), "");
  }
  EXPECT_EQ(e2e::stored_hog_count(game), 42);
  options.arguments = {"--show"};
  PtySession session(options);
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_EQ(session.terminal_output(), "track=3\r\nhogs=42\r\nleague=silver\r\nrace=regular\r\n");
}

// An unset TERM says nothing of the terminal: the editor starts as always.
TEST(UnsetTerm, TheEditorStarts) {
  e2e::GameDirectory game;
  testing_support::PtyOptions options = game.options();
  options.environment.erase("TERM");
  PtySession session(options);
  ASSERT_TRUE(e2e::wait_for_menu(session));
  session.send("x");
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
}

}  // namespace
