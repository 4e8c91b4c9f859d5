// Pasting on a terminal that marks pastes (bracketed paste, which the program switches on where
// the terminal's entry has it): the text is typed, a line break is Enter, and no control in it acts
// as a key. Where the terminal does not mark pastes, a paste is keys, as ever.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/hog_prompt.hpp"
#include "tests/e2e/menu_screen.hpp"

namespace e2e {
namespace {

using testing_support::ExitStatus;

constexpr std::string_view paste_on = "\x1b[?2004h";

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

TEST(Paste, IsTextWhereTheTerminalMarksPastes) {
  GameDirectory game;
  PtySession session(game.options());  // xterm-256color, whose entry has BE
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_TRUE(contains(session.terminal_output(), paste_on));
  ASSERT_TRUE(open_hog_prompt_from_menu(session));
  // Escape would empty the line, Ctrl-C break the run, Tab and the others do nothing; the line
  // breaks enter the number.
  session.paste(
      "1\x1b"
      "2\x03\t\x7f\r\n");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(stored_hog_count(game), 12);
  // A paste at the menu: its Escape leaves nothing, its 7 is refused.
  session.paste(
      "\x1b"
      "7");
  ASSERT_TRUE(session.wait_for_text(12, 1, "Try again!"));
  session.send("x");
  ASSERT_TRUE(wait_for_menu(session));
  session.send("\r");
  ASSERT_TRUE(
      session.wait_until_or_end([](const VtermScreen& s) { return !shows_menu(s); }, "the menu left"));
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
  EXPECT_TRUE(terminal_given_back(session)) << "bracketed paste switched off at the end";
}

TEST(Paste, IsKeysWhereTheTerminalDoesNotMarkPastes) {
  GameDirectory game;
  PtyOptions options = game.options();
  options.environment["TERM"] = "vt100";  // no BE in its entry
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  ASSERT_TRUE(open_hog_prompt_from_menu(session));
  // libvterm sends the text unmarked: its Ctrl-C breaks the run, as a typed one does.
  session.paste("42\x03");
  ASSERT_TRUE(session.wait_for_text(2, 1, "Hit any key to return to system"));
  EXPECT_EQ(session.screen().row_text(1), padded(hog_prompt + "42*Break*"));
  EXPECT_FALSE(contains(session.terminal_output(), paste_on));
  EXPECT_EQ(session.press_until_exit("q"), ExitStatus::exit_code(0));
  EXPECT_EQ(stored_hog_count(game), 24) << "the sample's count, unchanged";
  EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace e2e
