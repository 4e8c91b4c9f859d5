// The test terminal itself: it answers a program's queries, or keeps quiet when told to.

#include <gtest/gtest.h>

#include "tests/support/pty_session.hpp"

namespace {

using testing_support::ExitStatus;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::TerminalEmulator;

// A shell that asks for the primary device attributes and shows what came back: it waits long for
// an answer that should come, and a second for one that should not. Echo is off before it asks, so
// the answer is not shown as typed.
PtyOptions asking_shell(bool answers) {
  PtyOptions options;
  options.program = "/bin/bash";
  const std::string wait = answers ? "20" : "1";
  options.arguments = {"-c",
                       "stty -echo -icanon; printf '\\033[c'; if IFS= read -r -t " + wait +
                           " -d c reply; then printf 'reply %s' \"${reply#?}\"; else printf 'no reply'; fi"};
  options.answers_queries = answers;
  return options;
}

TEST(TestTerminal, AnswersTheDeviceAttributesQuery) {
  PtySession session(asking_shell(true));
  ASSERT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_EQ(session.screen().row_text(1, 1, 12), "reply [?1;2 ");
}

TEST(TestTerminal, KeepsQuietWhenTold) {
  PtySession session(asking_shell(false));
  ASSERT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_EQ(session.screen().row_text(1, 1, 9), "no reply ");
}

}  // namespace
