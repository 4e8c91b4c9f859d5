// The program started without some of its standard streams (`<&-`, `>&-`, `2>&-`): a closed input
// ends as an empty one does, at the menu, with status 0; a closed output is a redirected one whose
// report goes nowhere, while the grid is shown on the controlling terminal; a closed error stream
// changes nothing. No descriptor the program opens for itself takes a closed one's place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/hog_prompt.hpp"
#include "tests/support/byte_patch.hpp"

namespace e2e {
namespace {

using testing_support::ExitStatus;
using testing_support::Stream;

struct ClosedStreams {
  const char* name;
  bool input;
  bool output;
  bool error;
  friend void PrintTo(const ClosedStreams& closed, std::ostream* out) { *out << closed.name; }
};

class ClosedStandardStreams : public ::testing::TestWithParam<ClosedStreams> {
 protected:
  PtyOptions options() const {
    PtyOptions options = game.options();
    if (GetParam().input) options.input = Stream::closed;
    if (GetParam().output) options.output = Stream::closed;
    if (GetParam().error) options.error = Stream::closed;
    return options;
  }

  GameDirectory game;
  const std::string sample = testing_support::sample_config();
};

TEST_P(ClosedStandardStreams, AreOpenedOnTheNullDevice) {
  PtySession session(options());
  ASSERT_TRUE(wait_for_menu(session));

  if (GetParam().input) {
    // No keys at all: the run ends at the menu, with nothing written.
    EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
    EXPECT_TRUE(shows_menu(session.screen())) << session.screen().screen_text();
    EXPECT_TRUE(terminal_given_back(session));
    EXPECT_EQ(game.directory.read_file("zorbl.cfg"), sample);
    EXPECT_EQ(game.directory.entries(), std::vector<std::string>{"zorbl.cfg"});
    return;
  }

  // The keys come from the terminal: an edit, then a fatal report.
  ASSERT_TRUE(open_hog_prompt_from_menu(session));
  session.send("17\r");
  ASSERT_TRUE(wait_for_menu(session));
  session.send("%");
  if (!GetParam().output) {
    ASSERT_TRUE(session.wait_until(
        [](const VtermScreen& s) { return some_row_begins_with(s, "Type mismatch in module ZORB"); },
        "the report on the terminal"));
  }
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(1));
  if (GetParam().output) {
    EXPECT_FALSE(some_row_begins_with(session.screen(), "Type mismatch")) << "a report on the terminal";
  }
  EXPECT_TRUE(terminal_given_back(session));
  // The report went nowhere else: not into the game's file, nor into a file of its own.
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"),
            testing_support::with_byte(sample, editor::field::hog_count - 1, 17));
  EXPECT_EQ(game.directory.entries(), std::vector<std::string>{"zorbl.cfg"});
}

INSTANTIATE_TEST_SUITE_P(Started, ClosedStandardStreams,
                         ::testing::Values(ClosedStreams{"WithoutInput", true, false, false},
                                           ClosedStreams{"WithoutOutput", false, true, false},
                                           ClosedStreams{"WithoutError", false, false, true},
                                           ClosedStreams{"WithoutInputAndOutput", true, true, false},
                                           ClosedStreams{"WithoutInputAndError", true, false, true},
                                           ClosedStreams{"WithoutOutputAndError", false, true, true},
                                           ClosedStreams{"WithoutAnyOfThem", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
