// The Windows console's key events as PC keystrokes: a table of events as the console reports them
// (virtual-key code, scan code, character, control-key state) and the keystroke each must give.

#include "host/windows/pure/key_events.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using console::Keystroke;
using host::ConsoleKeyEvent;
using host::pc_keystroke;
namespace vk = host::virtual_key;
namespace state = host::control_key;

constexpr std::uint32_t shift = state::shift;
constexpr std::uint32_t ctrl = state::left_ctrl;
constexpr std::uint32_t alt = state::left_alt;
constexpr std::uint32_t alt_gr = state::right_alt | state::left_ctrl;
constexpr std::uint32_t grey = state::enhanced;

struct KeyCase {
  std::string name;
  ConsoleKeyEvent event;
  std::optional<Keystroke> expected;
};

ConsoleKeyEvent down(std::uint16_t virtual_key, std::uint16_t scan, char16_t character,
                     std::uint32_t control = 0) {
  return ConsoleKeyEvent{true, virtual_key, scan, character, control};
}
ConsoleKeyEvent up(std::uint16_t virtual_key, std::uint16_t scan, char16_t character,
                   std::uint32_t control = 0) {
  return ConsoleKeyEvent{false, virtual_key, scan, character, control};
}

Keystroke ch(int code) {
  return Keystroke::character(static_cast<std::uint8_t>(code));
}
Keystroke ext(int scan) {
  return Keystroke::extended(static_cast<std::uint8_t>(scan));
}

const KeyCase key_cases[] = {
    // Characters, as the layout gives them.
    {"a", down('A', 30, u'a'), ch('a')},
    {"Shift-A", down('A', 30, u'A', shift), ch('A')},
    {"digit 2", down('2', 3, u'2'), ch('2')},
    {"percent", down('5', 6, u'%', shift), ch('%')},
    {"space", down(vk::space, 57, u' '), ch(' ')},
    {"e acute on a French layout", down('2', 3, u'\u00e9'), ch(0x82)},
    {"u umlaut on a German layout", down(0xBA, 26, u'\u00fc'), ch(0x81)},
    {"euro sign, not in code page 437", down('E', 18, u'\u20ac', alt_gr), Keystroke::without_form()},
    {"AltGr-Q at sign on a German layout", down('Q', 16, u'@', alt_gr), ch('@')},
    {"AltGr-8 bracket on a German layout", down('8', 9, u'[', alt_gr), ch('[')},
    {"a character the console gives without a key", down(0, 0, u'\u00e9'), ch(0x82)},
    // Enter, Tab, Backspace, Escape: Escape is itself at once, whatever character the console gives.
    {"Enter", down(vk::enter, 28, u'\r'), ch(13)},
    {"grey Enter", down(vk::enter, 28, u'\r', grey), ch(13)},
    {"Ctrl-Enter", down(vk::enter, 28, u'\n', ctrl), ch(10)},
    {"Alt-Enter is no PC key", down(vk::enter, 28, u'\r', alt), Keystroke::not_delivered(28)},
    {"Tab", down(vk::tab, 15, u'\t'), ch(9)},
    {"Shift-Tab", down(vk::tab, 15, u'\t', shift), ext(15)},
    {"Backspace", down(vk::back, 14, u'\b'), ch(8)},
    {"Ctrl-Backspace", down(vk::back, 14, 0x7F, ctrl), ch(127)},
    {"Escape", down(vk::escape, 1, 0x1B), ch(27)},
    {"Escape as wine reports it, without its character", down(vk::escape, 1, 0), ch(27)},
    // Ctrl with the main block.
    {"Ctrl-A", down('A', 30, 1, ctrl), ch(1)},
    {"Ctrl-C", down('C', 46, 3, ctrl), ch(3)},
    {"Ctrl-Z", down('Z', 44, 26, ctrl), ch(26)},
    {"Ctrl-Shift-A", down('A', 30, 1, ctrl | shift), ch(1)},
    {"Ctrl-[", down(0xDB, 26, 0x1B, ctrl), ch(27)},
    {"Ctrl-backslash", down(0xDC, 43, 0x1C, ctrl), ch(28)},
    {"Ctrl-2 is the PC's Ctrl-2", down('2', 3, 0, ctrl), ext(3)},
    {"Ctrl-6", down('6', 7, 0x1E, ctrl | shift), ch(30)},
    {"Ctrl-1 is no PC key", down('1', 2, 0, ctrl), Keystroke::not_delivered()},
    {"right Ctrl-C", down('C', 46, 3, state::right_ctrl), ch(3)},
    // Alt with the main block, by the key's place: a French layout's A key is where the PC's Q is.
    {"Alt-X", down('X', 45, u'x', alt), ext(45)},
    {"Alt-Q on AZERTY's A key", down('A', 16, u'a', alt), ext(16)},
    {"Alt-1", down('1', 2, u'1', alt), ext(120)},
    {"Alt-=", down(0xBB, 13, u'=', alt), ext(131)},
    {"Alt-comma is no PC key", down(0xBC, 51, u',', alt), Keystroke::not_delivered(51)},
    {"Ctrl-Alt-C stands in for Ctrl-Break", down('C', 46, 0, ctrl | alt), Keystroke::ctrl_break()},
    // Ctrl-Break.
    {"Ctrl-Break", down(vk::cancel, 70, 0, ctrl), Keystroke::ctrl_break()},
    {"Ctrl-Break with the grey flag", down(vk::cancel, 70, 0, ctrl | grey), Keystroke::ctrl_break()},
    {"Pause alone", down(vk::pause, 69, 0), std::nullopt},
    {"Ctrl-Scroll Lock", down(vk::scroll, 70, 0, ctrl), Keystroke::ctrl_break()},
    {"Print Screen alone", down(vk::snapshot, 55, 0, grey), std::nullopt},
    {"Ctrl-Print Screen", down(vk::snapshot, 55, 0, ctrl | grey), ext(114)},
    // Function keys: the PC's codes with the modifiers, not the bare key's scan code.
    {"F1", down(vk::f1, 59, 0), ext(59)},
    {"F10", down(vk::f1 + 9, 68, 0), ext(68)},
    {"F11", down(vk::f1 + 10, 87, 0), ext(133)},
    {"F12", down(vk::f12, 88, 0), ext(134)},
    {"Shift-F1", down(vk::f1, 59, 0, shift), ext(84)},
    {"Ctrl-F1", down(vk::f1, 59, 0, ctrl), ext(94)},
    {"Alt-F1", down(vk::f1, 59, 0, alt), ext(104)},
    {"Ctrl-Shift-F1 counts Ctrl", down(vk::f1, 59, 0, ctrl | shift), ext(94)},
    {"Alt-Ctrl-F12 counts Alt", down(vk::f12, 88, 0, ctrl | alt), ext(140)},
    {"Shift-F12", down(vk::f12, 88, 0, shift), ext(136)},
    {"F13 is no PC key", down(vk::f1 + 12, 100, 0), Keystroke::not_delivered(100)},
    // The grey keys and their keypad copies give the same codes.
    {"Up", down(vk::up, 72, 0, grey), ext(72)},
    {"keypad Up, Num Lock off", down(vk::up, 72, 0), ext(72)},
    {"Shift-Up", down(vk::up, 72, 0, grey | shift), ext(72)},
    {"Ctrl-Up is no PC key", down(vk::up, 72, 0, grey | ctrl), Keystroke::not_delivered(141)},
    {"Ctrl-Left", down(vk::left, 75, 0, grey | ctrl), ext(115)},
    {"Ctrl-Right", down(vk::right, 77, 0, grey | ctrl), ext(116)},
    {"Home", down(vk::home, 71, 0, grey), ext(71)},
    {"Ctrl-Home", down(vk::home, 71, 0, grey | ctrl), ext(119)},
    {"End", down(vk::end, 79, 0, grey), ext(79)},
    {"Ctrl-End", down(vk::end, 79, 0, grey | ctrl), ext(117)},
    {"PgUp", down(vk::prior, 73, 0, grey), ext(73)},
    {"Ctrl-PgUp", down(vk::prior, 73, 0, grey | ctrl), ext(132)},
    {"PgDn", down(vk::next, 81, 0, grey), ext(81)},
    {"Ctrl-PgDn", down(vk::next, 81, 0, grey | ctrl), ext(118)},
    {"Ins", down(vk::insert, 82, 0, grey), ext(82)},
    {"Del", down(vk::del, 83, 0, grey), ext(83)},
    {"Alt-Del is no PC key", down(vk::del, 83, 0, grey | alt), Keystroke::not_delivered(163)},
    {"keypad 5, Num Lock off", down(vk::clear, 76, 0), Keystroke::not_delivered(76)},
    // The keypad with Num Lock on.
    {"keypad 7", down(vk::numpad0 + 7, 71, u'7', state::num_lock), ch('7')},
    {"keypad star", down(vk::multiply, 55, u'*', state::num_lock), ch('*')},
    {"grey slash", down(vk::divide, 53, u'/', grey), ch('/')},
    {"Alt with keypad minus is no PC key", down(vk::subtract, 74, u'-', alt), Keystroke::not_delivered(74)},
    // A code typed with Alt on the keypad: nothing while the digits are typed, the character when
    // Alt is let go.
    {"Alt-keypad 1", down(vk::numpad0 + 1, 79, 0, alt | state::num_lock), std::nullopt},
    {"release of Alt with the typed character", up(vk::menu, 56, u'\u00e9', state::num_lock), ch(0x82)},
    // What queues nothing: key-ups, modifiers and locks alone, a dead key.
    {"release of a", up('A', 30, u'a'), std::nullopt},
    {"release of Alt alone", up(vk::menu, 56, 0), std::nullopt},
    {"Shift alone", down(vk::shift, 42, 0, shift), std::nullopt},
    {"Ctrl alone", down(vk::control, 29, 0, ctrl), std::nullopt},
    {"Alt alone", down(vk::menu, 56, 0, alt), std::nullopt},
    {"Caps Lock", down(vk::capital, 58, 0), std::nullopt},
    {"Num Lock", down(vk::num_lock, 69, 0, grey), std::nullopt},
    {"the Windows key", down(vk::left_windows, 91, 0, grey), std::nullopt},
    {"a dead key", down(0xDD, 13, 0), std::nullopt},
};

TEST(WindowsKeyEvents, EachEventGivesThePcKeystroke) {
  for (const KeyCase& c : key_cases) {
    const std::optional<Keystroke> got = pc_keystroke(c.event);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(static_cast<int>(got->kind), static_cast<int>(c.expected->kind)) << c.name;
    EXPECT_EQ(got->code, c.expected->code) << c.name;
  }
}

TEST(WindowsKeyEvents, EveryCharacterOfCodePage437TypedComesAsItsByte) {
  // The characters 1 to 127 are themselves, without a key of their own (as a layout or an input
  // method may give them).
  for (int code = 0x20; code < 0x7F; ++code) {
    const auto got = pc_keystroke(down(0, 0, static_cast<char16_t>(code)));
    ASSERT_TRUE(got.has_value()) << code;
    EXPECT_EQ(*got, ch(code)) << code;
  }
}

}  // namespace
