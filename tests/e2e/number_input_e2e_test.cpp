// The number prompt of the real program on a pseudo-terminal, through the real key decoder: the
// line editing keys, the break keys and the text cursor as the terminal shows them.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/hog_prompt.hpp"
#include "tests/e2e/menu_screen.hpp"

namespace e2e {
namespace {

using CursorShape = testing_support::VtermScreen::CursorShape;
using testing_support::ExitStatus;

// These tests start the program in a game directory, reach the hog count prompt through the menu,
// send keys and then compare the screen, and in most cases the byte stored in the configuration
// file, with what the keys should give. The program runs in its own process, so a wait on the
// screen has to come between sending keys and checking their effect. The fixture makes a new
// directory for each test, so a count stored by one does not reach the next.
class NumberInputOnTerminal : public ::testing::Test {
 protected:
  // Opens the hog count editor from the menu and waits for its prompt, with the cursor behind it.
  static ::testing::AssertionResult open_hog_prompt(PtySession& session) {
    // A failed wait is handed back as it is, so the caller's ASSERT_TRUE prints its message and no
    // key is sent to a screen that is not the menu.
    if (auto menu = wait_for_menu(session); !menu) return menu;
    return open_hog_prompt_from_menu(session);
  }

  GameDirectory game;
};

TEST_F(NumberInputOnTerminal, InsPutsACharacterInAndWithoutItTheCharacterReplaces) {
  struct Case {
    bool with_ins;
    std::string line;
    int hog_byte_after;
  };
  // 912 is above 255 and refused; 92 is stored.
  for (const Case& c : {Case{true, "912", 24}, Case{false, "92", 92}}) {
    // Both cases share one directory, so their order matters: the refused 912 runs first and must
    // leave 24, then 92 overwrites it. The other way round, the first check would find 92.
    PtySession session(game.options());
    ASSERT_TRUE(open_hog_prompt(session));
    session.send("12");
    session.send_key(VTERM_KEY_LEFT);
    session.send_key(VTERM_KEY_LEFT);
    if (c.with_ins) session.send_key(VTERM_KEY_INS);
    session.send("9");
    // Two Lefts put the cursor on the 1 of "12", so 9 gives "912" when inserted and "92" when it
    // replaces the 1. The space after the text makes sure that no further digit follows.
    ASSERT_TRUE(session.wait_for_text(1, 1, hog_prompt + c.line + " ")) << c.line;
    session.send_key(VTERM_KEY_ENTER);
    // The unchanged 24 also marks the refused case, the only one with a message to dismiss by a
    // key before the menu returns.
    if (c.hog_byte_after == 24) {
      ASSERT_TRUE(session.wait_for_text(2, 1, "try again!")) << c.line;
      EXPECT_EQ(session.screen().row_text(1), padded(hog_prompt + c.line));
      session.send("x");
    }
    ASSERT_TRUE(wait_for_menu(session));
    EXPECT_EQ(stored_hog_count(game), c.hog_byte_after) << c.line;
  }
}

TEST_F(NumberInputOnTerminal, AnEditedLineIsTheNumberStored) {
  PtySession session(game.options());
  ASSERT_TRUE(open_hog_prompt(session));
  // "5", Left, Ins, "1", then Home and End and Enter: the line "15".
  session.send("5");
  session.send_key(VTERM_KEY_LEFT);
  session.send_key(VTERM_KEY_INS);
  session.send("1");
  // Home and End only move the cursor; had either changed the line, the stored number would not be
  // 15.
  session.send_key(VTERM_KEY_HOME);
  session.send_key(VTERM_KEY_END);
  session.send_key(VTERM_KEY_ENTER);
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(stored_hog_count(game), 15);
}

TEST_F(NumberInputOnTerminal, TheCursorShowsWhileTypingAsUnderlineOrBlockAndHidesAfterEnter) {
  PtySession session(game.options());
  ASSERT_TRUE(open_hog_prompt(session));
  // The reference is taken once and stays current: each later wait brings in new output, and the
  // checks after it read the updated screen.
  const VtermScreen& screen = session.screen();
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_shape(), CursorShape::underline) << "overwrite mode";

  session.send("3");
  // The prompt leaves the cursor at column 32, so one typed digit moves it to 33.
  ASSERT_TRUE(session.wait_until([](const VtermScreen& s) { return s.cursor_column() == 33; },
                                 "the cursor behind the typed 3"));
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_EQ(screen.cursor_shape(), CursorShape::underline);

  session.send_key(VTERM_KEY_INS);
  ASSERT_TRUE(session.wait_until([](const VtermScreen& s) { return s.cursor_shape() == CursorShape::block; },
                                 "the block cursor of insert mode"));
  EXPECT_TRUE(screen.cursor_visible());
  // Ins changes the mode and the shape, not the position.
  EXPECT_EQ(screen.cursor_column(), 33);

  session.send_key(VTERM_KEY_INS);
  ASSERT_TRUE(
      session.wait_until([](const VtermScreen& s) { return s.cursor_shape() == CursorShape::underline; },
                         "the underline again"));

  // 300 is refused: the message waits for a key with the cursor hidden.
  session.send("00");
  session.send_key(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.wait_for_text(2, 1, "try again!"));
  EXPECT_FALSE(screen.cursor_visible()) << "hidden after Enter";
  session.send("x");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_FALSE(screen.cursor_visible());
}

TEST_F(NumberInputOnTerminal, BreakKeysWriteBreakBehindTheTypedTextAndEndTheRun) {
  struct Case {
    const char* name;
    const char* keys;
  };
  // Ctrl-Alt-C is the terminal's stand-in for Ctrl-Break.
  for (const Case& c : {Case{"Ctrl-C", "\x03"}, Case{"Ctrl-Break", "\x1b\x03"}}) {
    // A break ends the program, so each key needs a session of its own.
    PtySession session(game.options());
    ASSERT_TRUE(open_hog_prompt(session));
    session.send("42");
    session.send_key(VTERM_KEY_HOME);  // the break still writes behind the last byte
    session.send(c.keys);
    ASSERT_TRUE(session.wait_for_text(2, 1, "Hit any key to return to system")) << c.name;
    const VtermScreen& screen = session.screen();
    EXPECT_EQ(screen.row_text(1), padded(hog_prompt + "42*Break*")) << c.name;
    EXPECT_TRUE(session.keeps_running()) << "the closing prompt waits for a key";
    EXPECT_EQ(session.press_until_exit("q"), ExitStatus::exit_code(0)) << c.name;
    EXPECT_TRUE(terminal_given_back(session));
    // The 42 was typed but never entered, so the file keeps its 24.
    EXPECT_EQ(stored_hog_count(game), 24);
  }
}

TEST_F(NumberInputOnTerminal, ALineThatIsNoNumberIsAskedForAgain) {
  PtySession session(game.options());
  ASSERT_TRUE(open_hog_prompt(session));
  session.send("12,5\r");
  ASSERT_TRUE(session.wait_for_text(3, 1, "Redo from start"));
  // Text and cursor are awaited together, as the row can be complete before the cursor has
  // settled; the full-row comparison also shows that nothing of "12,5" is carried over.
  ASSERT_TRUE(session.wait_until(
      [](const VtermScreen& s) { return s.row_text(4) == padded(hog_prompt) && s.cursor_column() == 32; },
      "the prompt again at column 1 of row 4"));
  EXPECT_EQ(session.screen().row_text(2), padded(""));
  session.send("1E39\r");
  // The rows follow from the second prompt on row 4: its message starts two rows below, as the
  // first one did below row 1.
  ASSERT_TRUE(session.wait_for_text(6, 1, "Overflow"));
  ASSERT_TRUE(session.wait_for_text(7, 1, "Redo from start"));
  session.send("99\r");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(stored_hog_count(game), 99);
}

TEST_F(NumberInputOnTerminal, BeepingKeysRingTheTerminalsBell) {
  PtySession session(game.options());
  ASSERT_TRUE(open_hog_prompt(session));
  session.send("7");
  session.send_key(VTERM_KEY_UP);
  session.send_key(VTERM_KEY_PAGEDOWN);
  // The macro gives a plain integer, which C++ does not convert to the enum by itself.
  session.send_key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));  // does nothing, and does not beep
  session.send_key(VTERM_KEY_ENTER);
  ASSERT_TRUE(wait_for_menu(session));
  // Up and Page Down ring once each; the count covers the whole session, so a beep from F1 or
  // Enter would make it 3.
  EXPECT_EQ(session.screen().bells(), 2);
  EXPECT_EQ(stored_hog_count(game), 7);
}

}  // namespace
}  // namespace e2e
