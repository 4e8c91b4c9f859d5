#include "host/pc/pc_keyboard.hpp"

#include "host/pc/cp437.hpp"

namespace host {

namespace {

using console::Keystroke;
using pc_key::ch;
using pc_key::ext;
using pc_key::not_delivered;
namespace scan = console::scan;

// The keys of the main block other than the letters, on the US layout that the PC keyboard services
// know: the character alone and with Shift, then what Ctrl and Alt give. Alt with a digit, - or =
// gives the codes from scan::alt_1 on, in this order.
struct CharacterKey {
  char plain;
  char shifted;
  PcKey key;
};
constexpr Keystroke alt_digit_row(int index) {
  return ext(static_cast<std::uint8_t>(scan::alt_1 + index));
}
constexpr CharacterKey character_keys[] = {
    {'1', '!', {ch('1'), ch('!'), not_delivered(), alt_digit_row(0)}},
    {'2', '@', {ch('2'), ch('@'), ext(scan::ctrl_2), alt_digit_row(1)}},
    {'3', '#', {ch('3'), ch('#'), not_delivered(), alt_digit_row(2)}},
    {'4', '$', {ch('4'), ch('$'), not_delivered(), alt_digit_row(3)}},
    {'5', '%', {ch('5'), ch('%'), not_delivered(), alt_digit_row(4)}},
    {'6', '^', {ch('6'), ch('^'), ch(30), alt_digit_row(5)}},
    {'7', '&', {ch('7'), ch('&'), not_delivered(), alt_digit_row(6)}},
    {'8', '*', {ch('8'), ch('*'), not_delivered(), alt_digit_row(7)}},
    {'9', '(', {ch('9'), ch('('), not_delivered(), alt_digit_row(8)}},
    {'0', ')', {ch('0'), ch(')'), not_delivered(), alt_digit_row(9)}},
    {'-', '_', {ch('-'), ch('_'), ch(31), alt_digit_row(10)}},
    {'=', '+', {ch('='), ch('+'), not_delivered(), alt_digit_row(11)}},
    {'[', '{', {ch('['), ch('{'), ch(27), not_delivered(scan::left_bracket)}},
    {']', '}', {ch(']'), ch('}'), ch(29), not_delivered(scan::right_bracket)}},
    {';', ':', {ch(';'), ch(':'), not_delivered(), not_delivered(scan::semicolon)}},
    {'\'', '"', {ch('\''), ch('"'), not_delivered(), not_delivered(scan::apostrophe)}},
    {'`', '~', {ch('`'), ch('~'), not_delivered(), not_delivered(scan::grave)}},
    {'\\', '|', {ch('\\'), ch('|'), ch(28), not_delivered(scan::backslash)}},
    {',', '<', {ch(','), ch('<'), not_delivered(), not_delivered(scan::comma)}},
    {'.', '>', {ch('.'), ch('>'), not_delivered(), not_delivered(scan::period)}},
    {'/', '?', {ch('/'), ch('?'), not_delivered(), not_delivered(scan::slash)}},
    {' ', ' ', {ch(' '), ch(' '), ch(' '), ch(' ')}},
};
static_assert(alt_digit_row(11) == ext(131), "Alt-= is the last of the digit row's codes");

constexpr unsigned lock_modifiers = 64 | 128;
constexpr unsigned foreign_modifiers = modifier::super | 16 | 32;  // super, hyper, meta

}  // namespace

std::optional<KeyOfCharacter> key_of_character(std::uint32_t code) {
  if (code >= 'a' && code <= 'z') return KeyOfCharacter{pc_key::letter(static_cast<char>(code)), false};
  if (code >= 'A' && code <= 'Z')
    return KeyOfCharacter{pc_key::letter(static_cast<char>(code - 'A' + 'a')), true};
  switch (code) {
    case 27:
      return KeyOfCharacter{pc_key::escape, false};
    case 13:
      return KeyOfCharacter{pc_key::enter, false};
    case 9:
      return KeyOfCharacter{pc_key::tab, false};
    case 8:
    case 127:
      return KeyOfCharacter{pc_key::backspace, false};
    default:
      break;
  }
  for (const CharacterKey& key : character_keys) {
    if (code == static_cast<std::uint8_t>(key.plain)) return KeyOfCharacter{key.key, false};
    if (code == static_cast<std::uint8_t>(key.shifted)) return KeyOfCharacter{key.key, true};
  }
  return std::nullopt;
}

console::Keystroke keystroke_of_character(char32_t character) {
  if (character < 0x80) return ch(static_cast<std::uint8_t>(character));
  if (auto byte = cp437_from_unicode(character)) return ch(*byte);
  return Keystroke::without_form();
}

bool is_break_stand_in(std::uint32_t code, unsigned modifiers) {
  const unsigned ctrl_alt = modifier::ctrl | modifier::alt;
  return (code == 'c' || code == 'C') && (modifiers & ctrl_alt) == ctrl_alt;
}

std::optional<console::Keystroke> keystroke_of_key_code(std::uint32_t code, unsigned modifiers) {
  modifiers &= ~lock_modifiers;
  // Pressing a modifier or a lock key alone puts nothing in the PC's queue.
  if ((code >= key_code::first_modifier && code <= key_code::last_modifier) || code == key_code::caps_lock ||
      code == key_code::num_lock) {
    return std::nullopt;
  }
  // The PC keyboard has no Super, Hyper or Meta: such a combination is no PC key.
  if ((modifiers & foreign_modifiers) != 0) return not_delivered();
  if (is_break_stand_in(code, modifiers)) return Keystroke::ctrl_break();
  const bool ctrl_without_alt = (modifiers & modifier::ctrl) != 0 && (modifiers & modifier::alt) == 0;
  // Ctrl-Pause is Break; so is Ctrl-Scroll Lock, the Break of the older keyboards. Without Ctrl they
  // pause the machine or switch a light, and queue nothing.
  if (code == key_code::pause || code == key_code::scroll_lock) {
    if (ctrl_without_alt) return Keystroke::ctrl_break();
    return std::nullopt;
  }
  // Print Screen alone prints the screen and Alt with it is SysRq; only Ctrl-PrtSc is a keystroke.
  if (code == key_code::print_screen) {
    if (ctrl_without_alt) return ext(scan::ctrl_print_screen);
    return std::nullopt;
  }
  if (code >= key_code::keypad_zero && code < key_code::keypad_zero + std::size(pc_key::keypad)) {
    return pc_key::keypad[code - key_code::keypad_zero].with(modifiers);
  }
  if (auto key = key_of_character(code)) {
    return key->key.with(modifiers | (key->shifted ? modifier::shift : 0));
  }
  // A character the US layout has no key for (é on a French keyboard): alone it types its character,
  // as every platform's characters do; with Ctrl or Alt it is no PC key. The protocol's private codes
  // (F13 and up, media keys) are not PC keys either.
  const bool private_use = code >= 0xE000 && code <= 0xF8FF;
  if (code >= 0x80 && code < 0x110000 && !private_use &&
      (modifiers & (modifier::ctrl | modifier::alt)) == 0) {
    return keystroke_of_character(static_cast<char32_t>(code));
  }
  return not_delivered();
}

}  // namespace host
