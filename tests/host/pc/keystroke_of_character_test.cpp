// One character to one PC keystroke, as every platform's typed and pasted characters become keys:
// ASCII as itself, then code page 437, then a keystroke without a form. And Ctrl-Alt-C, the stand-in
// for Ctrl-Break wherever the keyboard cannot send Break.

#include <gtest/gtest.h>

#include <cstdint>

#include "console/keystroke.hpp"
#include "host/pc/pc_keyboard.hpp"

namespace {

using console::Keystroke;
using host::keystroke_of_character;

// The cast keeps the low eight bits, so codes must stay within 0 to 255: 0x182 would silently
// become the key 0x82.
Keystroke ch(int code) {
  return Keystroke::character(static_cast<std::uint8_t>(code));
}

// The mapping is not one to one: U+0001 as a control character and ☺ both come to byte 1, and
// U+007F and ⌂ both to 127.
TEST(KeystrokeOfCharacter, AsciiThenCodePage437ThenWithoutAForm) {
  struct Case {
    const char* name;
    char32_t character;
    Keystroke key;
  };
  // Above ASCII a character's own number is not its byte: é is U+00E9 but key 0x82, and U+0085
  // must not pass as byte 0x85. Lookalikes are not folded either, so a full-width 3 does not
  // become '3'.
  const Case cases[] = {
      {"a letter", U'a', ch('a')},
      {"a capital", U'Z', ch('Z')},
      {"a digit", U'7', ch('7')},
      {"a blank", U' ', ch(' ')},
      {"a control character, as its code", U'\x03', ch(3)},
      {"Escape", U'\x1b', ch(27)},
      {"the last ASCII code", U'\x7f', ch(127)},
      {"é", U'\u00e9', ch(0x82)},
      {"ü", U'\u00fc', ch(0x81)},
      {"£", U'\u00a3', ch(0x9c)},
      {"a box line", U'\u2502', ch(0xb3)},
      {"☺, the glyph of byte 1", U'\u263a', ch(0x01)},
      {"⌂, the glyph of byte 127", U'\u2302', ch(0x7f)},
      {"a no-break space", U'\u00a0', ch(0xff)},
      {"U+2212 minus", U'\u2212', Keystroke::without_form()},
      {"the euro sign", U'\u20ac', Keystroke::without_form()},
      {"a full-width 3", U'\uff13', Keystroke::without_form()},
      {"a C1 control", U'\u0085', Keystroke::without_form()},
      {"a character outside the BMP", U'\U0001f600', Keystroke::without_form()},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
  // tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(keystroke_of_character(c.character), c.key) << c.name;
}

// Ctrl and Alt must both be held, and Shift on top changes nothing.
TEST(BreakStandIn, IsCtrlAltCWithAnyOtherModifier) {
  namespace modifier = host::modifier;
  struct Case {
    const char* name;
    // The letter's code arrives in either case: 'c' without Shift, 'C' with it, and both must
    // match.
    std::uint32_t code;
    unsigned modifiers;
    bool is_break;
  };
  const Case cases[] = {
      {"Ctrl-Alt-C", 'c', modifier::ctrl | modifier::alt, true},
      {"with Shift", 'C', modifier::ctrl | modifier::alt | modifier::shift, true},
      {"Ctrl-C alone is a character", 'c', modifier::ctrl, false},
      {"Alt-C alone is Alt-C", 'c', modifier::alt, false},
      {"another letter", 'd', modifier::ctrl | modifier::alt, false},
      {"no modifier", 'c', 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(host::is_break_stand_in(c.code, c.modifiers), c.is_break) << c.name;
}

}  // namespace
