// The terminal's answers to the start-up questions cut in pieces on the way, as a slow or busy
// remote link cuts them: each piece comes 200 ms after the one before, and none of their bytes is
// taken for a key. The terminal is played by the test (libvterm's own answers are switched off).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/menu_screen.hpp"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using testing_support::ExitStatus;

struct CutAnswers {
  const char* name;
  std::vector<std::string> pieces;  // the answers, as the pieces they come in
  friend void PrintTo(const CutAnswers& answers, std::ostream* out) { *out << answers.name; }
};

class AnswersInPieces : public ::testing::TestWithParam<CutAnswers> {
 protected:
  GameDirectory game;
};

TEST_P(AnswersInPieces, AreNoKeysAtTheMenu) {
  PtyOptions options = game.options();
  options.answers_queries = false;
  PtySession session(options);
  ASSERT_TRUE(session.wait_until(
      [&](const VtermScreen&) { return session.terminal_output().find("\x1b[c") != std::string::npos; },
      "the questions"));
  ASSERT_TRUE(wait_for_menu(session));
  for (const std::string& piece : GetParam().pieces) {
    session.send(piece);
    std::this_thread::sleep_for(200ms);
  }
  // A refused key shows that the menu still waits where it was: a 2 of an answer would have opened
  // the hog count's editor, a ; or a letter would have left for the exit screen.
  session.send("7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  EXPECT_EQ(session.terminal_output().find("Hogs you want"), std::string::npos)
      << "the hog count's editor was opened";
  session.send("x");
  ASSERT_TRUE(wait_for_menu(session));
  session.send("\r");
  ASSERT_TRUE(
      session.wait_until_or_end([](const VtermScreen& s) { return !shows_menu(s); }, "the menu left"));
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
  EXPECT_EQ(session.unread_input(), "") << "nothing left for the shell";
  EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswersInPieces,
    ::testing::Values(
        // The case that was seen: the device attributes' tail typed 2 at the menu.
        CutAnswers{"DeviceAttributesAfterTheirFirstDigit", {"\x1b[?6", "2;22c"}},
        CutAnswers{"DeviceAttributesAfterTheEscape", {"\x1b", "[?62;22c"}},
        CutAnswers{"EveryAnswerInThreePieces", {"\x1b[?1", "u\x1b[?2026;2$y\x1b[?62;", "22c"}},
        CutAnswers{"TheVersionStringBeforeItsTerminatorsBackslash",
                   {"\x1bP>|XTerm(379)\x1b", "\\\x1b[>41;379;0c\x1b[?62;22c"}},
        CutAnswers{"TheSecondaryAttributesInTheirVersion", {"\x1b[>41;3", "79;0c\x1b[?6", "2;22c"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
