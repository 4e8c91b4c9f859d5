// The questions the program puts to its terminal at start, on terminals that answer them in every
// way: the keyboard protocol switched on after a flags answer and off at the end, synchronised
// output after a DECRQM answer, nothing changed where only the device attributes come or nothing
// at all; the menu drawn without waiting for any of it; no answer left for the shell.
//
// libvterm knows neither the keyboard protocol nor mode 2026, so these terminals answer from the
// test: its own answers are switched off, and the test writes what the terminal it plays would say.

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "editor/config_file.hpp"
#include "tests/e2e/menu_screen.hpp"

namespace e2e {
namespace {

using testing_support::ExitStatus;
using testing_support::Stream;

// The keyboard protocol's flags query, DECRQM of mode 2026, and the primary device attributes.
constexpr std::string_view questions = "\x1b[?u\x1b[?2026$p\x1b[c";
// The protocol's flag 1 pushed, the push popped, and flag 1 set on the entry in force.
constexpr std::string_view push = "\x1b[>1u";
constexpr std::string_view pop = "\x1b[<u";
constexpr std::string_view push_again = "\x1b[=1u";
constexpr std::string_view begin_picture = "\x1b[?2026h";
constexpr std::string_view end_picture = "\x1b[?2026l";

std::size_t count(std::string_view text, std::string_view part) {
  std::size_t found = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
    ++found;
  return found;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Waits until the program has written `bytes` to its terminal `times` times.
::testing::AssertionResult wait_for_output(PtySession& session, std::string_view bytes, std::string_view what,
                                           std::size_t times = 1) {
  return session.wait_until(
      [&](const TerminalEmulator&) { return count(session.terminal_output(), bytes) >= times; }, what);
}

// After a key that leaves the menu: the exit screen comes, and a key ends the run.
std::optional<ExitStatus> end_at_exit_screen(PtySession& session) {
  const auto left = session.wait_until_or_end(
      [](const TerminalEmulator& screen) { return screen.row_text(11, 25, 33) != menu_prompt; },
      "the menu left");
  EXPECT_TRUE(left);
  if (!left) return std::nullopt;
  return session.press_until_exit("x");
}

PtyOptions silent_terminal(const GameDirectory& game) {
  PtyOptions options = game.options();
  options.answers_queries = false;
  return options;
}

// A terminal that answers the questions with `answers`.
struct Answering {
  const char* name;
  std::string answers;
  bool keyboard_protocol;    // the program switches it on
  bool synchronized_output;  // the program wraps its pictures
  friend void PrintTo(const Answering& terminal, std::ostream* out) { *out << terminal.name; }
};

class TerminalAnswering : public ::testing::TestWithParam<Answering> {
 protected:
  GameDirectory game;
};

TEST_P(TerminalAnswering, GetsWhatItsAnswersShowAndTheMenuDecodesTheKeysItSends) {
  const Answering& terminal = GetParam();
  PtySession session(silent_terminal(game));
  // The three questions, in one write, and the menu drawn without waiting for their answers.
  ASSERT_TRUE(wait_for_output(session, questions, "the questions"));
  ASSERT_TRUE(wait_for_menu(session));

  const std::size_t answered_at = session.terminal_output().size();
  session.send(terminal.answers);
  if (terminal.keyboard_protocol) {
    ASSERT_TRUE(wait_for_output(session, push, "the keyboard protocol pushed"));
  }
  // A refused key: the terminal's answers came before it, so they have been read once its picture
  // is there.
  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  EXPECT_EQ(contains(session.terminal_output(), push), terminal.keyboard_protocol);

  const std::string_view since_answers = std::string_view(session.terminal_output()).substr(answered_at);
  const auto refusal = since_answers.find("Try again!");
  ASSERT_NE(refusal, std::string_view::npos);
  if (terminal.synchronized_output) {
    const auto begin = since_answers.rfind(begin_picture, refusal);
    const auto end = since_answers.find(end_picture, refusal);
    EXPECT_NE(begin, std::string_view::npos) << "the picture of the refusal begins synchronised output";
    EXPECT_NE(end, std::string_view::npos) << "the picture of the refusal ends synchronised output";
  } else {
    EXPECT_FALSE(contains(session.terminal_output(), begin_picture));
  }

  session.send("1");
  ASSERT_TRUE(wait_for_menu(session));
  // Escape leaves the menu: as a key report under the protocol, as the lone byte after its short
  // wait without it.
  session.send(terminal.keyboard_protocol ? "\x1b[27u" : "\x1b");
  EXPECT_EQ(end_at_exit_screen(session), ExitStatus::exit_code(0));
  const std::string& output = session.terminal_output();
  EXPECT_EQ(count(output, pop), count(output, push)) << "every push popped at the end";
  if (terminal.keyboard_protocol) {
    EXPECT_GT(output.rfind(pop), output.rfind(push));
  }
  EXPECT_EQ(session.unread_input(), "") << "nothing left for the shell";
  EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalAnswering,
    ::testing::Values(
        Answering{"KeyboardProtocolAndSynchronizedOutput", "\x1b[?0u\x1b[?2026;2$y\x1b[?62;22c", true, true},
        Answering{"KeyboardProtocolOnly", "\x1b[?0u\x1b[?2026;0$y\x1b[?1;2c", true, false},
        Answering{"KeyboardProtocolAlreadyPushedByTheShell", "\x1b[?1u\x1b[?1;2c", true, false},
        Answering{"SynchronizedOutputSetNow", "\x1b[?2026;1$y\x1b[?1;2c", false, true},
        Answering{"DeviceAttributesOnly", "\x1b[?1;2c", false, false},
        Answering{"SynchronizedOutputPermanentlyReset", "\x1b[?2026;4$y\x1b[?1;2c", false, false},
        Answering{"FlagsAfterTheDeviceAttributes", "\x1b[?1;2c\x1b[?0u", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A terminal with the protocol, switched on, at the hog count's prompt.
class AtAPromptUnderTheProtocol : public ::testing::Test {
 protected:
  static std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
  }

  ::testing::AssertionResult open_hog_prompt(PtySession& session) {
    if (auto menu = wait_for_menu(session); !menu) return menu;
    session.send("\x1b[?0u\x1b[?1;2c");
    if (auto pushed = wait_for_output(session, push, "the keyboard protocol pushed"); !pushed) return pushed;
    session.send("2");
    return session.wait_until(
        [](const TerminalEmulator& s) {
          return s.row_text(1) == padded(hog_prompt) && s.cursor_visible() && s.cursor_column() == 32;
        },
        "the hog prompt with the cursor behind it");
  }

  std::uint8_t hog_byte() const {
    return static_cast<std::uint8_t>(game.directory.read_file("zorbl.cfg").at(editor::field::hog_count - 1));
  }

  static constexpr const char* hog_prompt = "The # of Hogs you want (0-255):";
  GameDirectory game;
};

// Escape empties the line at once; Ctrl-Enter, which a terminal without the protocol sends as
// Enter, is a key of its own that the line does nothing with.
TEST_F(AtAPromptUnderTheProtocol, EscapeAndCtrlEnterReportsReachTheLineAsThePcKeys) {
  PtySession session(silent_terminal(game));
  ASSERT_TRUE(open_hog_prompt(session));
  session.send("9\x1b[27u4\x1b[13;5u2");
  ASSERT_TRUE(session.wait_for_text(1, 1, hog_prompt + std::string("42 ")));
  session.send("\r");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(hog_byte(), 42);

  session.send("\x1b[27u");
  EXPECT_EQ(end_at_exit_screen(session), ExitStatus::exit_code(0));
  EXPECT_EQ(count(session.terminal_output(), pop), 1U);
  EXPECT_TRUE(terminal_given_back(session));
}

TEST_F(AtAPromptUnderTheProtocol, CtrlAltCReportIsCtrlBreak) {
  PtySession session(silent_terminal(game));
  ASSERT_TRUE(open_hog_prompt(session));
  session.send("42\x1b[99;7u");
  ASSERT_TRUE(session.wait_for_text(2, 1, "Hit any key to return to system"));
  EXPECT_EQ(session.screen().row_text(1), padded(hog_prompt + std::string("42*Break*")));
  EXPECT_EQ(session.press_until_exit("q"), ExitStatus::exit_code(0));
  EXPECT_EQ(count(session.terminal_output(), pop), 1U);
  EXPECT_TRUE(terminal_given_back(session));
  EXPECT_EQ(hog_byte(), 24) << "the sample's count, unchanged";
}

TEST(KeyboardProtocol, LibvtermsOwnAnswersLeaveTheLegacyKeys) {
  GameDirectory game;
  PtySession session(game.options());  // libvterm answers the attributes and knows no mode 2026
  ASSERT_TRUE(wait_for_menu(session));
  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  session.send("1");
  ASSERT_TRUE(wait_for_menu(session));
  session.send_key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(end_at_exit_screen(session), ExitStatus::exit_code(0));
  EXPECT_FALSE(contains(session.terminal_output(), push));
  EXPECT_FALSE(contains(session.terminal_output(), begin_picture));
  EXPECT_EQ(session.unread_input(), "");
  EXPECT_TRUE(terminal_given_back(session));
}

TEST(KeyboardProtocol, ASilentTerminalGetsTheMenuAtOnceAndLegacyEscape) {
  GameDirectory game;
  PtySession session(silent_terminal(game));
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_TRUE(contains(session.terminal_output(), questions));

  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  session.send("1");
  ASSERT_TRUE(wait_for_menu(session));
  session.send("\x1b");
  EXPECT_EQ(end_at_exit_screen(session), ExitStatus::exit_code(0));
  EXPECT_FALSE(contains(session.terminal_output(), push));
  EXPECT_FALSE(contains(session.terminal_output(), begin_picture));
  EXPECT_TRUE(terminal_given_back(session));
}

// Answers that come while the program cannot read them are read at the end, before the terminal
// is given back: they never reach the shell. The program is stopped while they come, so that they
// wait in the terminal's queue whatever the timing.
TEST(KeyboardProtocol, AnswersStillUnreadAtTheEndAreReadAwayAndNoPushOutlivesIt) {
  GameDirectory game;
  PtySession session(silent_terminal(game));
  ASSERT_TRUE(wait_for_menu(session));
  session.send_signal(SIGSTOP);
  ASSERT_TRUE(session.wait_stopped());
  session.send("\x1b[?0u\x1b[?1;2c");
  session.send_signal(SIGTERM);
  session.send_signal(SIGCONT);

  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
  EXPECT_EQ(session.unread_input(), "") << "the answers were read";
  EXPECT_EQ(count(session.terminal_output(), pop), count(session.terminal_output(), push));
  EXPECT_TRUE(terminal_given_back(session));
}

// A stop from outside (SIGSTOP) gives the program no chance to pop: on the return the flags are set
// on the entry the terminal still has, not pushed once more. Ctrl-Z's stop pops, and its return
// pushes again.
TEST(KeyboardProtocol, StopsAndReturnsKeepThePushesAndPopsBalanced) {
  GameDirectory game;
  PtySession session(silent_terminal(game));
  ASSERT_TRUE(wait_for_menu(session));
  session.send("\x1b[?0u\x1b[?1;2c");
  ASSERT_TRUE(wait_for_output(session, push, "the keyboard protocol pushed"));

  session.send_signal(SIGSTOP);
  ASSERT_TRUE(session.wait_stopped());
  session.write_to_terminal("\r\nsomeone else's text\r\n");
  ASSERT_TRUE(session.wait_until(
      [](const TerminalEmulator& s) { return some_row_begins_with(s, "someone else's text"); },
      "the other text"));
  session.send_signal(SIGCONT);
  ASSERT_TRUE(wait_for_menu(session));
  ASSERT_TRUE(wait_for_output(session, push_again, "the flags set again"));
  EXPECT_EQ(count(session.terminal_output(), push), 1U);
  // The next stop is told from this one only once the return has been seen.
  ASSERT_TRUE(
      session.wait_until([&](const TerminalEmulator&) { return session.running(); }, "running again"));

  session.send_signal(SIGTSTP);
  ASSERT_TRUE(session.wait_stopped());
  ASSERT_TRUE(wait_for_output(session, pop, "the keyboard protocol popped for the stop"));
  session.send_signal(SIGCONT);
  ASSERT_TRUE(wait_for_output(session, push, "the keyboard protocol pushed again on the return", 2));
  ASSERT_TRUE(wait_for_menu(session));

  session.send("\x1b[27u");
  EXPECT_EQ(end_at_exit_screen(session), ExitStatus::exit_code(0));
  EXPECT_EQ(count(session.terminal_output(), push), 2U);
  EXPECT_EQ(count(session.terminal_output(), pop), 2U);
  EXPECT_TRUE(terminal_given_back(session));
}

TEST(KeyboardProtocol, KeysFromARedirectedInputAskTheTerminalNothing) {
  GameDirectory game;
  PtyOptions options = silent_terminal(game);
  options.input = Stream::pipe;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  session.close_input();
  EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_FALSE(contains(session.terminal_output(), questions));
  EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace e2e
