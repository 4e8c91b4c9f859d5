// The browser's key events as PC keystrokes: a table of KeyboardEvents as browsers report them
// (key, code, modifiers) and the keystroke each must give. The same table runs natively and, through
// the page, in headless Chromium with real key presses (tests/e2e_web).

#include "host/web/pure/browser_keys.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using console::Keystroke;
using host::BrowserKeyEvent;
using host::pc_keystroke;

// Bits of a mask that only press() takes apart, so modifiers are combined with |: alt_graph | ctrl
// | alt is 16 + 2 + 4 = 22.
constexpr unsigned shift = 1;
constexpr unsigned ctrl = 2;
constexpr unsigned alt = 4;
constexpr unsigned meta = 8;
constexpr unsigned alt_graph = 16;

struct KeyCase {
  std::string name;
  BrowserKeyEvent event;
  // Empty means that the event queues nothing at all, as for Shift alone or a dead key. That
  // differs from a keystroke of the kind not_delivered, which is a value the function returns, as
  // for F13.
  std::optional<Keystroke> expected;
};

// `key` is what the layout makes of the press and `code` is the place on the keyboard; the two
// differ on purpose in the layout cases. The five flags are passed by position and are all bool,
// so two of them swapped would still compile: keep them in the order of BrowserKeyEvent's fields.
BrowserKeyEvent press(std::string key, std::string code, unsigned held = 0) {
  return BrowserKeyEvent{std::move(key),    std::move(code),    (held & shift) != 0,    (held & ctrl) != 0,
                         (held & alt) != 0, (held & meta) != 0, (held & alt_graph) != 0};
}

// Takes an int so that both 'A' and code page 437 values above 127, such as 0x82 for e acute, can
// be written plainly. The cast keeps the low 8 bits only.
Keystroke ch(int code) {
  return Keystroke::character(static_cast<std::uint8_t>(code));
}
// An extended code is a number space of its own: ext(72) is the Up key, while ch(72) is the letter
// H.
Keystroke ext(int scan) {
  return Keystroke::extended(static_cast<std::uint8_t>(scan));
}

// Typed characters follow `key`, while Ctrl and Alt combinations follow `code`: Ctrl with the
// Cyrillic letter on KeyC still gives 3. AltGr takes precedence over the Ctrl and Alt that Windows
// reports with it, so AltGr-Q gives '@', whereas Ctrl-Alt-C without AltGr is Ctrl-Break. On
// function keys Alt outranks Ctrl and Ctrl outranks Shift: Ctrl-Shift-F1 gives 94, as Ctrl-F1
// does. F1 to F10 run from 59 to 68, but F11 and F12 are 133 and 134, so the codes cannot be had
// by counting on from F1.
const KeyCase key_cases[] = {
    // Characters, as the layout gives them.
    {"a", press("a", "KeyA"), ch('a')},
    {"Shift-A", press("A", "KeyA", shift), ch('A')},
    {"percent", press("%", "Digit5", shift), ch('%')},
    {"space", press(" ", "Space"), ch(' ')},
    {"e acute on a French layout", press("\u00e9", "Digit2"), ch(0x82)},
    {"u umlaut on a German layout", press("\u00fc", "BracketLeft"), ch(0x81)},
    {"z on a German layout's Y key", press("z", "KeyY"), ch('z')},
    {"euro sign, not in code page 437", press("\u20ac", "KeyE", alt_graph | ctrl | alt),
     Keystroke::without_form()},
    {"AltGr-Q at sign on a German layout, as Windows reports it", press("@", "KeyQ", alt_graph | ctrl | alt),
     ch('@')},
    {"AltGr-Q at sign, as Linux reports it", press("@", "KeyQ", alt_graph), ch('@')},
    {"AltGr-Shift character", press("\u00a3", "Digit3", alt_graph | shift), ch(0x9C)},
    {"a character of an input method", press("\u00e9", ""), ch(0x82)},
    {"a character outside the BMP", press("\U0001F600", "KeyA"), Keystroke::without_form()},
    // Enter, Tab, Backspace, Escape: Escape is itself at once.
    {"Enter", press("Enter", "Enter"), ch(13)},
    {"keypad Enter", press("Enter", "NumpadEnter"), ch(13)},
    {"Ctrl-Enter", press("Enter", "Enter", ctrl), ch(10)},
    {"Alt-Enter is no PC key", press("Enter", "Enter", alt), Keystroke::not_delivered(28)},
    {"Tab", press("Tab", "Tab"), ch(9)},
    {"Shift-Tab", press("Tab", "Tab", shift), ext(15)},
    {"Backspace", press("Backspace", "Backspace"), ch(8)},
    {"Escape", press("Escape", "Escape"), ch(27)},
    // Ctrl with the main block, by place.
    {"Ctrl-A", press("a", "KeyA", ctrl), ch(1)},
    {"Ctrl-C", press("c", "KeyC", ctrl), ch(3)},
    {"Ctrl-Z", press("z", "KeyZ", ctrl), ch(26)},
    {"Ctrl-Shift-A", press("A", "KeyA", ctrl | shift), ch(1)},
    {"Ctrl-[", press("[", "BracketLeft", ctrl), ch(27)},
    {"Ctrl-backslash", press("\\", "Backslash", ctrl), ch(28)},
    {"Ctrl-2 is the PC's Ctrl-2", press("2", "Digit2", ctrl), ext(3)},
    {"Ctrl-1 is no PC key", press("1", "Digit1", ctrl), Keystroke::not_delivered()},
    {"Ctrl-W is the PC's Ctrl-W", press("w", "KeyW", ctrl), ch(23)},
    {"Ctrl-C on a Russian layout", press("\u0441", "KeyC", ctrl), ch(3)},
    // Alt with the main block, by place: a French layout's A key is where the PC's Q is.
    {"Alt-X", press("x", "KeyX", alt), ext(45)},
    {"Alt-Q on AZERTY's A key", press("a", "KeyQ", alt), ext(16)},
    {"Alt-1", press("1", "Digit1", alt), ext(120)},
    {"Alt-=", press("=", "Equal", alt), ext(131)},
    {"Alt-comma is no PC key", press(",", "Comma", alt), Keystroke::not_delivered(51)},
    {"Ctrl-Alt-C stands in for Ctrl-Break", press("c", "KeyC", ctrl | alt), Keystroke::ctrl_break()},
    // Ctrl-Break.
    {"Ctrl-Pause, as Windows names it", press("Cancel", "Pause", ctrl), Keystroke::ctrl_break()},
    {"Ctrl-Pause, as Linux names it", press("Pause", "Pause", ctrl), Keystroke::ctrl_break()},
    {"Pause alone", press("Pause", "Pause"), std::nullopt},
    {"Ctrl-Scroll Lock", press("ScrollLock", "ScrollLock", ctrl), Keystroke::ctrl_break()},
    {"Print Screen alone", press("PrintScreen", "PrintScreen"), std::nullopt},
    {"Ctrl-Print Screen", press("PrintScreen", "PrintScreen", ctrl), ext(114)},
    // Function keys.
    {"F1", press("F1", "F1"), ext(59)},
    {"F5", press("F5", "F5"), ext(63)},
    {"F10", press("F10", "F10"), ext(68)},
    {"F11", press("F11", "F11"), ext(133)},
    {"F12", press("F12", "F12"), ext(134)},
    {"Shift-F1", press("F1", "F1", shift), ext(84)},
    {"Ctrl-F1", press("F1", "F1", ctrl), ext(94)},
    {"Alt-F1", press("F1", "F1", alt), ext(104)},
    {"Ctrl-Shift-F1 counts Ctrl", press("F1", "F1", ctrl | shift), ext(94)},
    {"Alt-Ctrl-F12 counts Alt", press("F12", "F12", ctrl | alt), ext(140)},
    {"Shift-F12", press("F12", "F12", shift), ext(136)},
    {"F13 is no PC key", press("F13", "F13"), Keystroke::not_delivered()},
    // The grey keys and their keypad copies give the same codes.
    {"Up", press("ArrowUp", "ArrowUp"), ext(72)},
    {"keypad Up, Num Lock off", press("ArrowUp", "Numpad8"), ext(72)},
    {"Ctrl-Up is no PC key", press("ArrowUp", "ArrowUp", ctrl), Keystroke::not_delivered(141)},
    {"Left", press("ArrowLeft", "ArrowLeft"), ext(75)},
    {"Ctrl-Left", press("ArrowLeft", "ArrowLeft", ctrl), ext(115)},
    {"Ctrl-Right", press("ArrowRight", "ArrowRight", ctrl), ext(116)},
    {"Home", press("Home", "Home"), ext(71)},
    {"Ctrl-Home", press("Home", "Home", ctrl), ext(119)},
    {"End", press("End", "End"), ext(79)},
    {"Ctrl-End", press("End", "End", ctrl), ext(117)},
    {"PgUp", press("PageUp", "PageUp"), ext(73)},
    {"Ctrl-PgUp", press("PageUp", "PageUp", ctrl), ext(132)},
    {"PgDn", press("PageDown", "PageDown"), ext(81)},
    {"Ins", press("Insert", "Insert"), ext(82)},
    {"Del", press("Delete", "Delete"), ext(83)},
    {"keypad Del, Num Lock off", press("Delete", "NumpadDecimal"), ext(83)},
    {"Alt-Del is no PC key", press("Delete", "Delete", alt), Keystroke::not_delivered(163)},
    {"keypad 5, Num Lock off", press("Clear", "Numpad5"), Keystroke::not_delivered(76)},
    // The keypad with Num Lock on.
    {"keypad 7", press("7", "Numpad7"), ch('7')},
    {"keypad star", press("*", "NumpadMultiply"), ch('*')},
    {"keypad slash", press("/", "NumpadDivide"), ch('/')},
    {"Alt with keypad minus is no PC key", press("-", "NumpadSubtract", alt), Keystroke::not_delivered(74)},
    // What queues nothing: modifiers and locks alone, a dead key, an input method at work.
    {"Shift alone", press("Shift", "ShiftLeft", shift), std::nullopt},
    {"Ctrl alone", press("Control", "ControlLeft", ctrl), std::nullopt},
    {"Alt alone", press("Alt", "AltLeft", alt), std::nullopt},
    {"AltGr alone", press("AltGraph", "AltRight", alt_graph), std::nullopt},
    {"Caps Lock", press("CapsLock", "CapsLock"), std::nullopt},
    {"Num Lock", press("NumLock", "NumLock"), std::nullopt},
    {"the Windows key", press("Meta", "MetaLeft", meta), std::nullopt},
    {"a dead key", press("Dead", "BracketRight"), std::nullopt},
    {"an input method composing", press("Process", "KeyA"), std::nullopt},
    {"an unnamed key", press("Unidentified", ""), std::nullopt},
    // Meta is no PC modifier: the browser's and the system's own shortcuts are not PC keys.
    {"Command-C", press("c", "KeyC", meta), Keystroke::not_delivered()},
    {"Meta-F5", press("F5", "F5", meta), Keystroke::not_delivered()},
    {"the context menu key", press("ContextMenu", "ContextMenu"), Keystroke::not_delivered()},
};

TEST(BrowserKeys, EachEventGivesThePcKeystroke) {
  for (const KeyCase& c : key_cases) {
    const std::optional<Keystroke> got = pc_keystroke(c.event);
    // An assertion rather than an expectation, because the lines below read through both optionals
    // and one of them could be empty. A mismatch here ends the test, and the cases after it are
    // not run.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (!got) continue;
    // Kind and code are both compared, since neither is enough alone: a character and an extended
    // key can share a code. The kinds are cast to int so that a failure prints them as numbers.
    EXPECT_EQ(static_cast<int>(got->kind), static_cast<int>(c.expected->kind)) << c.name;
    EXPECT_EQ(got->code, c.expected->code) << c.name;
  }
}

// The events carry an empty code and no modifiers, so the byte has to come from `key` alone. 'A'
// is sent without Shift and must still give 65: the case is the layout's work and is not worked
// out again from the flags.
TEST(BrowserKeys, EveryPrintableAsciiCharacterTypedComesAsItsByte) {
  // From the space to '~', 95 characters. 0x7F is left out because it is a control character, not
  // a printable one.
  for (int code = 0x20; code < 0x7F; ++code) {
    // The constructor that repeats a character, here once, gives a key string of one byte, which
    // is also that character's UTF-8 form because the codes stay below 0x80.
    const std::string key(1, static_cast<char>(code));
    const auto got = pc_keystroke(press(key, ""));
    ASSERT_TRUE(got.has_value()) << code;
    EXPECT_EQ(*got, ch(code)) << code;
  }
}

}  // namespace
