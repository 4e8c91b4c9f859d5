#pragma once
// The Windows console's key events turned into PC keystrokes. The console reports each key as the
// PC knows it: a virtual-key code, the keyboard's own scan code, the character the layout made of it
// and the state of the modifier and lock keys. This part is pure and carries its own copies of the
// platform's constants, so that it is tested on any system.

#include <cstdint>
#include <optional>

#include "console/keystroke.hpp"

namespace host {

// The dwControlKeyState bits of a KEY_EVENT_RECORD.
namespace control_key {
constexpr std::uint32_t right_alt = 0x0001;
constexpr std::uint32_t left_alt = 0x0002;
constexpr std::uint32_t right_ctrl = 0x0004;
constexpr std::uint32_t left_ctrl = 0x0008;
constexpr std::uint32_t shift = 0x0010;
constexpr std::uint32_t num_lock = 0x0020;
constexpr std::uint32_t scroll_lock = 0x0040;
constexpr std::uint32_t caps_lock = 0x0080;
constexpr std::uint32_t enhanced = 0x0100;  // a grey key of the enhanced keyboard
}  // namespace control_key

// The virtual-key codes that this translation tells apart by name.
namespace virtual_key {
constexpr std::uint16_t cancel = 0x03;  // Ctrl-Break (and Ctrl-Pause, Ctrl-Scroll Lock)
constexpr std::uint16_t back = 0x08;
constexpr std::uint16_t tab = 0x09;
constexpr std::uint16_t clear = 0x0C;  // the keypad's 5 with Num Lock off
constexpr std::uint16_t enter = 0x0D;
constexpr std::uint16_t shift = 0x10;
constexpr std::uint16_t control = 0x11;
constexpr std::uint16_t menu = 0x12;  // Alt
constexpr std::uint16_t pause = 0x13;
constexpr std::uint16_t capital = 0x14;
constexpr std::uint16_t escape = 0x1B;
constexpr std::uint16_t space = 0x20;
constexpr std::uint16_t prior = 0x21;
constexpr std::uint16_t next = 0x22;
constexpr std::uint16_t end = 0x23;
constexpr std::uint16_t home = 0x24;
constexpr std::uint16_t left = 0x25;
constexpr std::uint16_t up = 0x26;
constexpr std::uint16_t right = 0x27;
constexpr std::uint16_t down = 0x28;
constexpr std::uint16_t snapshot = 0x2C;  // Print Screen
constexpr std::uint16_t insert = 0x2D;
constexpr std::uint16_t del = 0x2E;
constexpr std::uint16_t left_windows = 0x5B;
constexpr std::uint16_t right_windows = 0x5C;
constexpr std::uint16_t numpad0 = 0x60;  // to numpad9 = 0x69
constexpr std::uint16_t multiply = 0x6A;
constexpr std::uint16_t add = 0x6B;
constexpr std::uint16_t separator = 0x6C;
constexpr std::uint16_t subtract = 0x6D;
constexpr std::uint16_t decimal = 0x6E;
constexpr std::uint16_t divide = 0x6F;
constexpr std::uint16_t f1 = 0x70;  // F2 to F24 follow it
constexpr std::uint16_t f12 = 0x7B;
constexpr std::uint16_t num_lock = 0x90;
constexpr std::uint16_t scroll = 0x91;
constexpr std::uint16_t left_shift = 0xA0;  // to right Alt = 0xA5
constexpr std::uint16_t right_menu = 0xA5;
}  // namespace virtual_key

// One KEY_EVENT_RECORD as the console reported it.
struct ConsoleKeyEvent {
  bool key_down = true;
  std::uint16_t virtual_key = 0;
  std::uint16_t scan_code = 0;  // the keyboard's make code (set 1, the PC's own numbering)
  char16_t character = 0;       // UTF-16 unit of the character the layout gave; 0 for none
  std::uint32_t control_state = 0;
};

// The PC keystroke of one key event; std::nullopt where the PC's keyboard queue gets nothing (a
// key-up, a modifier or lock key alone, a dead key, Alt held while a code is typed on the keypad).
// The rules are the PC keyboard's of host/pc/pc_keyboard: Alt counts before Ctrl, Ctrl before Shift;
// keys without a character give the scan codes of the PC's table, also where the console's own
// scan code is that of the bare key (Shift-F1 is 84, F11 133); Ctrl-Break is VK_CANCEL; AltGr
// (reported as right Alt with left Ctrl) and any other key that gives a printable character give
// that character (keystroke_of_character: one that code page 437 lacks is a keystroke without a
// form, which the line editor beeps at). Alt and Ctrl
// combinations count by the key's place on the keyboard (its scan code), as on the PC, so that they
// do not depend on the layout. The character of a code typed with Alt on the keypad, which the
// console reports with the release of Alt, is a keystroke too.
std::optional<console::Keystroke> pc_keystroke(const ConsoleKeyEvent& event);

}  // namespace host
