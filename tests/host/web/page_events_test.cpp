// What the page hands over for the keyboard, read back: a key press's fields, and pasted text as
// the keystrokes it types.

#include "host/web/pure/page_events.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::Keystroke;
using host::key_event_of;
using host::keystrokes_of_paste;

// The three fields are parted by the byte 0x1f: the key in UTF-8, the code, then one letter for
// each modifier held. All five letters stand here, so all five flags must be set.
TEST(PageKeyEvent, ReadsKeyCodeAndEachModifierHeld) {
  // The literals are split because a hex escape takes in every hex digit after it: the D of
  // Digit2, written straight after \x1f, would become part of the escape.
  const host::BrowserKeyEvent event = key_event_of(
      "\xc3\xa9\x1f"
      "Digit2\x1fscamg");
  EXPECT_EQ(event.key, "\xc3\xa9");
  EXPECT_EQ(event.code, "Digit2");
  EXPECT_TRUE(event.shift);
  EXPECT_TRUE(event.ctrl);
  EXPECT_TRUE(event.alt);
  EXPECT_TRUE(event.meta);
  EXPECT_TRUE(event.alt_graph);

  // The separator after the code ends the text, so the modifier field is there but empty and no
  // flag may be set.
  const host::BrowserKeyEvent plain = key_event_of(
      "Escape\x1f"
      "Escape\x1f");
  EXPECT_EQ(plain.key, "Escape");
  EXPECT_EQ(plain.code, "Escape");
  EXPECT_FALSE(plain.shift || plain.ctrl || plain.alt || plain.meta || plain.alt_graph);
}

TEST(PageKeyEvent, TakesTheSeparatorsOwnKeyAndAMissingCode) {
  // The key "\x1f" cannot come from a keyboard; a lone field is the key without a code.
  const host::BrowserKeyEvent lone = key_event_of("a");
  EXPECT_EQ(lone.key, "a");
  EXPECT_EQ(lone.code, "");
  // Two separators in a row make the code empty without moving the modifiers up: the c is still
  // read as the third field and sets ctrl.
  const host::BrowserKeyEvent no_code = key_event_of(
      "a\x1f\x1f"
      "c");
  EXPECT_EQ(no_code.key, "a");
  EXPECT_EQ(no_code.code, "");
  EXPECT_TRUE(no_code.ctrl);
}

struct PasteCase {
  std::string name;
  std::string text;
  std::vector<Keystroke> keys;
};

// Takes an int so that the rows can mix character literals with codes above 127, such as 0x82, and
// need no cast; only the low eight bits are kept.
Keystroke ch(int code) {
  return Keystroke::character(static_cast<std::uint8_t>(code));
}

TEST(PastedText, TypesItsCharactersLineEndsAsEnterAndNoControlCharacter) {
  // Whole lists are compared, so a keystroke too many fails as well as a wrong one. A character
  // that has no code keeps its place as a keystroke without a form, while a malformed byte leaves
  // nothing behind.
  const PasteCase cases[] = {
      {"digits", "17", {ch('1'), ch('7')}},
      {"a line end of each kind is one Enter",
       "1\r\n2\n3\r",
       {ch('1'), ch(13), ch('2'), ch(13), ch('3'), ch(13)}},
      {"a tab", "1\t2", {ch('1'), ch(9), ch('2')}},
      {"code page 437 characters", "\xc3\xa9\xc3\xbc", {ch(0x82), ch(0x81)}},
      {"a character code page 437 lacks is one without a form, as typed",
       "1\xe2\x82\xac"
       "2",
       {ch('1'), Keystroke::without_form(), ch('2')}},
      {"a U+2212 minus likewise",
       "\xe2\x88\x92"
       "5",
       {Keystroke::without_form(), ch('5')}},
      {"Escape and Ctrl-C are not typed",
       "1\x1b\x03"
       "2",
       {ch('1'), ch('2')}},
      {"a malformed byte is dropped",
       "1\xff"
       "2",
       {ch('1'), ch('2')}},
      {"nothing", "", {}},
  };
  for (const PasteCase& c : cases) EXPECT_EQ(keystrokes_of_paste(c.text), c.keys) << c.name;
}

}  // namespace
