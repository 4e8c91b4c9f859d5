// Every signal whose default action ends a process, sent from outside while a number is being
// typed: the terminal is given back (its modes, the cursor shown in its own shape, wrap and
// colours), the typed number is not written, and the run ends with 128 + the signal, or by the
// signal itself after the emergency restore for the crash signals. Signals that do nothing by
// default still do nothing, and one the program was started with ignored stays ignored.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/e2e/hog_prompt.hpp"
#include "tests/support/started_programs.hpp"

namespace e2e {
namespace {

using CursorShape = testing_support::VtermScreen::CursorShape;
using testing_support::ExitStatus;

// A signal's name as a test name: TERM, RTMIN, RTMIN_3, …
std::string signal_name(int signal) {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
    return signal == SIGRTMIN ? "RTMIN" : "RTMIN_" + std::to_string(signal - SIGRTMIN);
  }
  return sigabbrev_np(signal);
}

struct Ending {
  int signal;
  ExitStatus status;
  friend void PrintTo(const Ending& ending, std::ostream* out) {
    *out << "SIG" << signal_name(ending.signal);
  }
};

// The POSIX list and what Linux adds, in the order of their numbers, then the real-time signals.
std::vector<Ending> ending_signals() {
  std::vector<Ending> endings;
  const auto in_order = [&](int signal) { endings.push_back({signal, ExitStatus::exit_code(128 + signal)}); };
  const auto by_the_signal = [&](int signal) { endings.push_back({signal, ExitStatus::killed_by(signal)}); };
  in_order(SIGHUP);
  in_order(SIGINT);
  in_order(SIGQUIT);
  by_the_signal(SIGILL);
  by_the_signal(SIGTRAP);
  by_the_signal(SIGABRT);
  by_the_signal(SIGBUS);
  by_the_signal(SIGFPE);
  in_order(SIGUSR1);
  by_the_signal(SIGSEGV);
  in_order(SIGUSR2);
  in_order(SIGPIPE);
  in_order(SIGALRM);
  in_order(SIGTERM);
  in_order(SIGSTKFLT);
  in_order(SIGXCPU);
  in_order(SIGXFSZ);
  in_order(SIGVTALRM);
  in_order(SIGPROF);
  in_order(SIGPOLL);
  in_order(SIGPWR);
  by_the_signal(SIGSYS);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) in_order(signal);
  return endings;
}

class EverySignal : public ::testing::Test {
 protected:
  GameDirectory game;
  const std::string sample = testing_support::sample_config();
};

class EndingSignalDuringAnEdit : public EverySignal, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingSignalDuringAnEdit, GivesTheTerminalBackLeavesTheFileAndEndsByItsStatus) {
  PtySession session(game.options());
  ASSERT_TRUE(wait_for_menu(session));
  ASSERT_TRUE(open_hog_prompt_from_menu(session));
  session.send("17");
  ASSERT_TRUE(session.wait_for_text(1, 32, "17"));
  ASSERT_EQ(session.screen().cursor_shape(), CursorShape::underline) << "the typing cursor";

  session.send_signal(GetParam().signal);
  EXPECT_EQ(session.wait_exit(), GetParam().status);
  EXPECT_EQ(session.screen().cursor_shape(), CursorShape::block) << "the terminal's own cursor shape";
  EXPECT_TRUE(terminal_given_back(session));
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), sample);
  EXPECT_EQ(game.directory.entries(), std::vector<std::string>{"zorbl.cfg"});
}

INSTANTIATE_TEST_SUITE_P(FromOutside, EndingSignalDuringAnEdit, ::testing::ValuesIn(ending_signals()),
                         [](const auto& info) { return signal_name(info.param.signal); });

struct Ignored {
  const char* why;
  int signal;
  std::vector<int> ignored_at_start;
  friend void PrintTo(const Ignored& ignored, std::ostream* out) { *out << ignored.why; }
};

class SignalThatDoesNothing : public EverySignal, public ::testing::WithParamInterface<Ignored> {};

// The signal comes at the menu; then the keys still work, the menu comes back after a refusal, and
// the run still ends in order.
TEST_P(SignalThatDoesNothing, LeavesTheRunGoingOn) {
  PtyOptions options = game.options();
  options.ignored_signals = GetParam().ignored_at_start;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));

  session.send_signal(GetParam().signal);
  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  EXPECT_TRUE(session.running());
  session.send("x");
  ASSERT_TRUE(wait_for_menu(session));

  session.send_signal(SIGTERM);
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
  EXPECT_TRUE(terminal_given_back(session));
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), sample);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalThatDoesNothing,
                         ::testing::Values(Ignored{"CHLD", SIGCHLD, {}}, Ignored{"URG", SIGURG, {}},
                                           Ignored{"CONT", SIGCONT, {}}, Ignored{"WINCH", SIGWINCH, {}},
                                           // nohup, and a shell's background job for SIGINT and SIGQUIT.
                                           Ignored{"HUP_ignored_at_start", SIGHUP, {SIGHUP}},
                                           Ignored{"INT_ignored_at_start", SIGINT, {SIGINT, SIGQUIT}},
                                           Ignored{"USR1_ignored_at_start", SIGUSR1, {SIGUSR1}},
                                           Ignored{"RTMIN_ignored_at_start", SIGRTMIN, {SIGRTMIN}}),
                         [](const auto& info) { return std::string(info.param.why); });

// The signals the kernel sends for the program's own writes do not end it: the beep written to a
// pipe that nobody reads any more is given up, and the edit goes on.
TEST_F(EverySignal, ABeepToAPipeNobodyReadsDoesNotEndTheRun) {
  PtyOptions options = game.options();
  options.output = testing_support::Stream::pipe;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  session.close_standard_output();
  ASSERT_TRUE(open_hog_prompt_from_menu(session));

  session.send("\x07");  // Ctrl-G: a beep, to standard output
  session.send("17\r");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(stored_hog_count(game), 17);
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
  EXPECT_TRUE(terminal_given_back(session));
}

// A write past the file size limit is reported as a full disk, and the file keeps its bytes.
TEST_F(EverySignal, AWritePastTheFileSizeLimitIsDiskFullNotAnEndBySignal) {
  PtyOptions options = game.options();
  // 1 block of 512 bytes: the hog count's byte, at 2243, lies beyond.
  options.program = "/bin/sh";
  options.arguments = {"-c", "ulimit -f 1 && exec \"$0\"", testing_support::edit_program()};
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  ASSERT_TRUE(open_hog_prompt_from_menu(session));
  session.send("17\r");
  ASSERT_TRUE(
      session.wait_until([](const VtermScreen& s) { return some_row_begins_with(s, "Disk full in module"); },
                         "the report of a full disk"));
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(1));
  EXPECT_TRUE(terminal_given_back(session));
  EXPECT_EQ(game.directory.read_file("zorbl.cfg"), sample);
}

}  // namespace
}  // namespace e2e
