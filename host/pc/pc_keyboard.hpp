#pragma once
// The PC keyboard: what each of its keys gives alone and with Shift, Ctrl or Alt, as the PC keyboard
// services queue it. Every host's keys end here: the terminal's key decoder and the Windows console's
// key events name a key and its modifiers, and this model says which keystroke that is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/keystroke.hpp"

namespace host {

// Modifier bits as xterm and the keyboard protocol count them; both send 1 + the sum of the bits.
// The keyboard protocol adds hyper 16, meta 32, caps lock 64 and num lock 128.
namespace modifier {
constexpr unsigned shift = 1;
constexpr unsigned alt = 2;
constexpr unsigned ctrl = 4;
constexpr unsigned super = 8;  // xterm calls this bit meta
}  // namespace modifier

// The keyboard protocol's own key codes (`CSI code ; modifiers u`) that name keys with no character:
// the numeric keypad from 57399 (its digits and operators with Num Lock on, then its navigation keys,
// which give what the grey keys give), the lock keys, Print Screen, Pause and the modifiers alone.
// The Windows console's keys are named by these codes too, so that both hosts share one model.
namespace key_code {
constexpr std::uint32_t caps_lock = 57358;
constexpr std::uint32_t scroll_lock = 57359;
constexpr std::uint32_t num_lock = 57360;
constexpr std::uint32_t print_screen = 57361;
constexpr std::uint32_t pause = 57362;
constexpr std::uint32_t keypad_zero = 57399;  // to keypad_zero + 9, the digits
constexpr std::uint32_t keypad_decimal = 57409;
constexpr std::uint32_t keypad_divide = 57410;
constexpr std::uint32_t keypad_multiply = 57411;
constexpr std::uint32_t keypad_subtract = 57412;
constexpr std::uint32_t keypad_add = 57413;
constexpr std::uint32_t keypad_enter = 57414;
constexpr std::uint32_t keypad_separator = 57416;
constexpr std::uint32_t keypad_left = 57417;
constexpr std::uint32_t keypad_right = 57418;
constexpr std::uint32_t keypad_up = 57419;
constexpr std::uint32_t keypad_down = 57420;
constexpr std::uint32_t keypad_page_up = 57421;
constexpr std::uint32_t keypad_page_down = 57422;
constexpr std::uint32_t keypad_home = 57423;
constexpr std::uint32_t keypad_end = 57424;
constexpr std::uint32_t keypad_insert = 57425;
constexpr std::uint32_t keypad_delete = 57426;
constexpr std::uint32_t keypad_begin = 57427;
constexpr std::uint32_t first_modifier = 57441;  // left Shift ... ISO level 5 shift
constexpr std::uint32_t last_modifier = 57454;
}  // namespace key_code

// One key of the PC keyboard and what the PC keyboard services give for it. They look at Alt first,
// then Ctrl, then Shift: Ctrl-Alt-X is Alt-X, Ctrl-Shift-F1 is Ctrl-F1.
struct PcKey {
  console::Keystroke plain;
  console::Keystroke shifted;
  console::Keystroke with_ctrl;
  console::Keystroke with_alt;

  constexpr console::Keystroke with(unsigned modifiers) const {
    if ((modifiers & modifier::alt) != 0) return with_alt;
    if ((modifiers & modifier::ctrl) != 0) return with_ctrl;
    if ((modifiers & modifier::shift) != 0) return shifted;
    return plain;
  }
};

// The keys, named, for the tables that say which bytes or events stand for them.
namespace pc_key {

using console::Keystroke;
namespace scan = console::scan;

constexpr Keystroke ch(std::uint8_t code) {
  return Keystroke::character(code);
}
constexpr Keystroke ext(std::uint8_t scan_code) {
  return Keystroke::extended(scan_code);
}
// A key that the PC keyboard services drop; `scan_code` is the code the enhanced keyboard would
// report for it, or 0 where it reports none.
constexpr Keystroke not_delivered(std::uint8_t scan_code = 0) {
  return Keystroke::not_delivered(scan_code);
}

// The grey editing and cursor keys of the enhanced keyboard; the numeric keypad's copies of them give
// the same codes. Shift changes nothing on the grey keys.
constexpr PcKey home{ext(scan::home), ext(scan::home), ext(scan::ctrl_home), not_delivered(scan::alt_home)};
constexpr PcKey up{ext(scan::up), ext(scan::up), not_delivered(scan::ctrl_up), not_delivered(scan::alt_up)};
constexpr PcKey page_up{ext(scan::page_up), ext(scan::page_up), ext(scan::ctrl_page_up),
                        not_delivered(scan::alt_page_up)};
constexpr PcKey left{ext(scan::left), ext(scan::left), ext(scan::ctrl_left), not_delivered(scan::alt_left)};
constexpr PcKey right{ext(scan::right), ext(scan::right), ext(scan::ctrl_right),
                      not_delivered(scan::alt_right)};
constexpr PcKey end{ext(scan::end), ext(scan::end), ext(scan::ctrl_end), not_delivered(scan::alt_end)};
constexpr PcKey down{ext(scan::down), ext(scan::down), not_delivered(scan::ctrl_down),
                     not_delivered(scan::alt_down)};
constexpr PcKey page_down{ext(scan::page_down), ext(scan::page_down), ext(scan::ctrl_page_down),
                          not_delivered(scan::alt_page_down)};
constexpr PcKey insert{ext(scan::insert), ext(scan::insert), not_delivered(scan::ctrl_insert),
                       not_delivered(scan::alt_insert)};
constexpr PcKey del{ext(scan::del), ext(scan::del), not_delivered(scan::ctrl_delete),
                    not_delivered(scan::alt_delete)};
// The keypad's 5 with Num Lock off: the enhanced keyboard reports its own code, which is not
// delivered. Alt with a keypad key starts typing a character by its code, which a terminal cannot
// finish.
constexpr PcKey keypad_5{not_delivered(scan::keypad_5), not_delivered(scan::keypad_5),
                         not_delivered(scan::ctrl_keypad_5), not_delivered()};

constexpr PcKey escape{ch(27), ch(27), ch(27), not_delivered(scan::escape)};
constexpr PcKey backspace{ch(8), ch(8), ch(127), not_delivered(scan::backspace)};
constexpr PcKey tab{ch(9), ext(scan::shift_tab), not_delivered(scan::ctrl_tab), not_delivered(scan::alt_tab)};
constexpr PcKey enter{ch(13), ch(13), ch(10), not_delivered(scan::enter)};

// Function key F1 to F12.
constexpr PcKey function(int number) {
  if (number == 11) return {ext(scan::f11), ext(scan::shift_f11), ext(scan::ctrl_f11), ext(scan::alt_f11)};
  if (number == 12) return {ext(scan::f12), ext(scan::shift_f12), ext(scan::ctrl_f12), ext(scan::alt_f12)};
  const auto n = static_cast<std::uint8_t>(number - 1);
  return {ext(scan::f1 + n), ext(scan::shift_f1 + n), ext(scan::ctrl_f1 + n), ext(scan::alt_f1 + n)};
}

// A letter key: Ctrl gives 1 to 26, Alt the key's own code.
constexpr PcKey letter(char lower) {
  constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr std::uint8_t row_scan[] = {scan::q, scan::a, scan::z};
  std::uint8_t code = 0;
  for (int row = 0; row < 3; ++row) {
    const auto at = rows[row].find(lower);
    if (at != std::string_view::npos) code = static_cast<std::uint8_t>(row_scan[row] + at);
  }
  return {ch(static_cast<std::uint8_t>(lower)), ch(static_cast<std::uint8_t>(lower - 'a' + 'A')),
          ch(static_cast<std::uint8_t>(lower - 'a' + 1)), ext(code)};
}

// The numeric keypad as the keyboard protocol numbers it from key_code::keypad_zero. The digits and
// operators are the keys with Num Lock on; the navigation codes (key_code::keypad_left on) are the
// keypad with Num Lock off, which gives what the grey keys give.
constexpr PcKey keypad_digit(int digit, Keystroke with_ctrl) {
  const auto c = static_cast<std::uint8_t>('0' + digit);
  return {ch(c), ch(c), with_ctrl, not_delivered()};
}
constexpr PcKey keypad[] = {
    keypad_digit(0, not_delivered(scan::ctrl_insert)),
    keypad_digit(1, ext(scan::ctrl_end)),
    keypad_digit(2, not_delivered(scan::ctrl_down)),
    keypad_digit(3, ext(scan::ctrl_page_down)),
    keypad_digit(4, ext(scan::ctrl_left)),
    keypad_digit(5, not_delivered(scan::ctrl_keypad_5)),
    keypad_digit(6, ext(scan::ctrl_right)),
    keypad_digit(7, ext(scan::ctrl_home)),
    keypad_digit(8, not_delivered(scan::ctrl_up)),
    keypad_digit(9, ext(scan::ctrl_page_up)),
    {ch('.'), ch('.'), not_delivered(scan::ctrl_delete), not_delivered()},  // decimal point
    // divide: the grey /
    {ch('/'), ch('/'), not_delivered(scan::ctrl_keypad_divide), not_delivered(scan::alt_keypad_divide)},
    {ch('*'), ch('*'), not_delivered(scan::ctrl_keypad_multiply), not_delivered(scan::keypad_multiply)},
    {ch('-'), ch('-'), not_delivered(scan::ctrl_keypad_minus), not_delivered(scan::keypad_minus)},
    {ch('+'), ch('+'), not_delivered(scan::ctrl_keypad_plus), not_delivered(scan::keypad_plus)},
    {ch(13), ch(13), ch(10), not_delivered(scan::alt_keypad_enter)},  // Enter: the grey Enter
    {ch('='), ch('='), not_delivered(), not_delivered()},             // equal: no PC key; its character
    {ch(','), ch(','), not_delivered(), not_delivered()},             // separator: likewise
    left,                                                             // key_code::keypad_left
    right,
    up,
    down,
    page_up,
    page_down,
    home,
    end,
    insert,
    del,       // key_code::keypad_delete
    keypad_5,  // key_code::keypad_begin
};
static_assert(std::size(keypad) == key_code::keypad_begin - key_code::keypad_zero + 1);

}  // namespace pc_key

// The key that types a character on the US layout, which the PC keyboard services know, and whether
// it takes Shift to type it; Escape (27), Enter (13), Tab (9) and Backspace (8 and 127) by their codes.
struct KeyOfCharacter {
  PcKey key;
  bool shifted;
};
std::optional<KeyOfCharacter> key_of_character(std::uint32_t code);

// The keystroke of one character typed or pasted, on any platform: an ASCII character is its own
// code, any other its code page 437 byte (é is 130, ☺ is 1), and one that code page 437 has no form
// for (U+2212 minus, €, a full-width digit) a keystroke without a form, which the line editor beeps at.
console::Keystroke keystroke_of_character(char32_t character);

// Whether a key with `modifiers` is Ctrl-Alt-C, which stands in for Ctrl-Break. A terminal without
// the keyboard protocol has no way to send Ctrl-Break: its encodings have no Break key, and Pause
// sends nothing. Most terminals send Ctrl-Alt-C as Escape and Ctrl-C (byte 3); it is Ctrl-C, the
// other break key, with one modifier more; and Alt-C, which the PC would make of it, has no use of
// its own in these dialogues. Under the keyboard protocol it is the same key, so that it is the
// break on every terminal and in the web page.
bool is_break_stand_in(std::uint32_t code, unsigned modifiers);

// The keystroke of a key named by its code in the keyboard protocol (`CSI code ; modifiers u`) or in
// xterm's modifyOtherKeys report: the key's character (97 a, 13 Enter, 9 Tab, 127 Backspace, 27
// Escape) or one of the protocol's own codes (`key_code`). std::nullopt
// where pressing the key puts nothing in the PC's queue at all (Shift or Num Lock alone).
// `modifiers` is the sum of the bits above, the report's number minus 1. Ctrl-Alt-C is Ctrl-Break
// (is_break_stand_in); a character the US layout has no key for is, alone, keystroke_of_character.
std::optional<console::Keystroke> keystroke_of_key_code(std::uint32_t code, unsigned modifiers);

}  // namespace host
