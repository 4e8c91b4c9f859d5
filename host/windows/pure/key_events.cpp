#include "host/windows/pure/key_events.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "host/pc/pc_keyboard.hpp"

namespace host {

namespace {

using console::Keystroke;

// A key named by its virtual-key code, and the code under which host/pc/pc_keyboard knows it (the grey
// keys by the keypad's navigation codes, which give what the grey keys give).
struct NamedKey {
  std::uint16_t virtual_key;
  std::uint32_t key_code;
};
constexpr NamedKey named_keys[] = {
    {virtual_key::left, key_code::keypad_left},
    {virtual_key::right, key_code::keypad_right},
    {virtual_key::up, key_code::keypad_up},
    {virtual_key::down, key_code::keypad_down},
    {virtual_key::prior, key_code::keypad_page_up},
    {virtual_key::next, key_code::keypad_page_down},
    {virtual_key::home, key_code::keypad_home},
    {virtual_key::end, key_code::keypad_end},
    {virtual_key::insert, key_code::keypad_insert},
    {virtual_key::del, key_code::keypad_delete},
    {virtual_key::clear, key_code::keypad_begin},
    {virtual_key::escape, 27},
    {virtual_key::back, 8},
    {virtual_key::tab, 9},
    {virtual_key::snapshot, key_code::print_screen},
    {virtual_key::pause, key_code::pause},
    {virtual_key::scroll, key_code::scroll_lock},
    {virtual_key::multiply, key_code::keypad_multiply},
    {virtual_key::add, key_code::keypad_add},
    {virtual_key::separator, key_code::keypad_separator},
    {virtual_key::subtract, key_code::keypad_subtract},
    {virtual_key::decimal, key_code::keypad_decimal},
    {virtual_key::divide, key_code::keypad_divide},
};

// Keys that queue nothing by themselves.
constexpr std::uint16_t silent_keys[] = {
    virtual_key::shift,    virtual_key::control,      virtual_key::menu,          virtual_key::capital,
    virtual_key::num_lock, virtual_key::left_windows, virtual_key::right_windows,
};

// The US-layout character of each key of the main block, by its scan code: the PC's Ctrl and Alt
// keystrokes belong to the key's place, whatever the layout prints on it.
using std::string_view_literals::operator""sv;
constexpr std::string_view main_block_by_scan =
    "\0\0"
    "1234567890-="
    "\0\0"
    "qwertyuiop[]"
    "\0\0"
    "asdfghjkl;'`"
    "\0"
    "\\zxcvbnm,./"
    "\0\0\0"
    " "sv;
static_assert(main_block_by_scan.size() == 58);

unsigned modifiers_of(std::uint32_t state) {
  unsigned modifiers = 0;
  if ((state & control_key::shift) != 0) modifiers |= modifier::shift;
  if ((state & (control_key::left_ctrl | control_key::right_ctrl)) != 0) modifiers |= modifier::ctrl;
  if ((state & (control_key::left_alt | control_key::right_alt)) != 0) modifiers |= modifier::alt;
  return modifiers;
}

// The keystroke of the UTF-16 unit typed, as every platform's characters are keystrokes.
Keystroke character_keystroke(char16_t character) {
  // Surrogates stand for characters outside the BMP, none of which code page 437 has; the pair's
  // second half is dropped, so that one character gives one beep.
  if (character >= 0xDC00 && character <= 0xDFFF) return Keystroke::not_delivered();
  if (character >= 0xD800 && character <= 0xDBFF) return Keystroke::without_form();
  return keystroke_of_character(character);
}

template <typename Table>
auto find_key(const Table& table, std::uint16_t vk) -> decltype(&table[0]) {
  for (const auto& entry : table) {
    if (entry.virtual_key == vk) return &entry;
  }
  return nullptr;
}

bool is_silent(std::uint16_t vk) {
  for (std::uint16_t silent : silent_keys) {
    if (silent == vk) return true;
  }
  return vk >= virtual_key::left_shift && vk <= virtual_key::right_menu;
}

}  // namespace

std::optional<console::Keystroke> pc_keystroke(const ConsoleKeyEvent& event) {
  const std::uint16_t vk = event.virtual_key;
  if (!event.key_down) {
    // A code typed on the keypad with Alt held comes as the release of Alt with its character.
    if (vk == virtual_key::menu && event.character != 0) return character_keystroke(event.character);
    return std::nullopt;
  }
  if (is_silent(vk)) return std::nullopt;
  if (vk == virtual_key::cancel) return Keystroke::ctrl_break();

  const unsigned modifiers = modifiers_of(event.control_state);
  const bool alt = (modifiers & modifier::alt) != 0;
  const bool ctrl = (modifiers & modifier::ctrl) != 0;

  if (vk >= virtual_key::f1 && vk <= virtual_key::f12) {
    return pc_key::function(vk - virtual_key::f1 + 1).with(modifiers);
  }
  // F13 to F24 and the keys with no PC counterpart (the menu key, media keys) arrive below as keys
  // without a character, and are dropped there.
  if (vk == virtual_key::enter) {
    // The grey Enter and the main one give the same characters; only Alt tells them apart.
    const std::uint32_t code =
        (event.control_state & control_key::enhanced) != 0 ? key_code::keypad_enter : 13;
    return keystroke_of_key_code(code, modifiers);
  }
  if (vk >= virtual_key::numpad0 && vk <= virtual_key::numpad0 + 9) {
    // With Alt held the digits make up a character code, which comes with the release of Alt.
    if (alt) return std::nullopt;
    return keystroke_of_key_code(key_code::keypad_zero + (vk - virtual_key::numpad0), modifiers);
  }
  if (const NamedKey* named = find_key(named_keys, vk)) {
    return keystroke_of_key_code(named->key_code, modifiers);
  }

  // AltGr, which the console reports as right Alt with left Ctrl, and every key without Ctrl or Alt
  // type the character the layout gives.
  const bool alt_gr = (event.control_state & control_key::right_alt) != 0 &&
                      (event.control_state & control_key::left_ctrl) != 0;
  if (event.character >= 0x20 && event.character != 0x7F && (!(ctrl || alt) || alt_gr)) {
    return character_keystroke(event.character);
  }
  // Ctrl with a key that the layout gives a control character (Ctrl-A is 1, Ctrl-[ 27).
  if (ctrl && !alt && event.character >= 1 && event.character < 0x20) {
    return Keystroke::character(static_cast<std::uint8_t>(event.character));
  }
  // Ctrl and Alt combinations of the main block by the key's place.
  if (event.scan_code < main_block_by_scan.size() && main_block_by_scan[event.scan_code] != '\0') {
    if (!(ctrl || alt)) return std::nullopt;  // a dead key: its character comes with the next key
    return keystroke_of_key_code(static_cast<unsigned char>(main_block_by_scan[event.scan_code]), modifiers);
  }
  if (event.character != 0) return character_keystroke(event.character);
  return Keystroke::not_delivered(static_cast<std::uint8_t>(event.scan_code & 0xFF));
}

}  // namespace host
