// `zorbl-edit > /dev/tty`: standard output is the terminal, opened by the shell for writing only.
// The keys come from the terminal that shows the screen all the same: an edit lands and the run
// ends by a key on the exit screen, as on a terminal opened for reading and writing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/hog_prompt.hpp"
#include "tests/support/byte_patch.hpp"

namespace e2e {
namespace {

using testing_support::ExitStatus;
using testing_support::Stream;

TEST(WriteOnlyTerminal, TakesItsKeysFromTheTerminalThatShowsTheScreen) {
  GameDirectory game;
  PtyOptions options = game.options();
  options.output = Stream::terminal_write_only;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  ASSERT_TRUE(open_hog_prompt_from_menu(session));
  session.send("17\r");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(session.press_until_exit("\r"), ExitStatus::exit_code(0));
  EXPECT_TRUE(terminal_given_back(session));
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"),
            testing_support::with_byte(testing_support::sample_config(), editor::field::hog_count - 1, 17));
  EXPECT_EQ(game.directory.entries(), std::vector<std::string>{"zorbl.cfg"});
}

}  // namespace
}  // namespace e2e
