#pragma once
// One keystroke of the PC keyboard model: what the host delivers to the console, from a terminal's
// bytes through the key decoder or from the Windows console's key events.

#include <cstdint>

namespace console {

struct Keystroke {
  enum class Kind : std::uint8_t {
    character,      // code 1 to 255 (0 only from redirected standard input)
    extended,       // a key with no character; code is its PC scan code
    ctrl_break,     // Ctrl-Break; code unused
    not_delivered,  // a key the PC keyboard services drop; code is its scan code where known
    // A character typed or pasted that code page 437 has no form for (U+2212 minus, a full-width
    // digit): dropped like a key not delivered, except by the line editor, which beeps at it so that
    // it does not vanish without a sound.
    without_form,
  };
  Kind kind = Kind::character;
  std::uint8_t code = 0;

  static constexpr Keystroke character(std::uint8_t c) { return {Kind::character, c}; }
  static constexpr Keystroke extended(std::uint8_t scan) { return {Kind::extended, scan}; }
  static constexpr Keystroke ctrl_break() { return {Kind::ctrl_break, 0}; }
  static constexpr Keystroke not_delivered(std::uint8_t scan = 0) { return {Kind::not_delivered, scan}; }
  static constexpr Keystroke without_form() { return {Kind::without_form, 0}; }

  friend constexpr bool operator==(Keystroke, Keystroke) = default;
};

// PC scan codes. First those of the extended keys that the editor's dialogues act on.
namespace scan {
constexpr std::uint8_t ctrl_2 = 3;
constexpr std::uint8_t shift_tab = 15;
constexpr std::uint8_t f1 = 59;  // to F10 = 68
constexpr std::uint8_t f10 = 68;
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t page_up = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t page_down = 81;
constexpr std::uint8_t insert = 82;
constexpr std::uint8_t del = 83;
constexpr std::uint8_t shift_f1 = 84;  // to Shift-F10 = 93
constexpr std::uint8_t ctrl_f1 = 94;   // to Ctrl-F10 = 103
constexpr std::uint8_t alt_f1 = 104;   // to Alt-F10 = 113
constexpr std::uint8_t ctrl_print_screen = 114;
constexpr std::uint8_t ctrl_left = 115;
constexpr std::uint8_t ctrl_right = 116;
constexpr std::uint8_t ctrl_end = 117;
constexpr std::uint8_t ctrl_page_down = 118;
constexpr std::uint8_t ctrl_home = 119;
constexpr std::uint8_t alt_1 = 120;  // Alt with 1 to 0, - and =: to 131
constexpr std::uint8_t ctrl_page_up = 132;
constexpr std::uint8_t f11 = 133;
constexpr std::uint8_t f12 = 134;
constexpr std::uint8_t shift_f11 = 135;
constexpr std::uint8_t shift_f12 = 136;
constexpr std::uint8_t ctrl_f11 = 137;
constexpr std::uint8_t ctrl_f12 = 138;
constexpr std::uint8_t alt_f11 = 139;
constexpr std::uint8_t alt_f12 = 140;

// The keys' own codes (the keyboard's make codes), which Alt with a letter gives as an extended
// keystroke, and which the keys that the PC keyboard services drop carry.
constexpr std::uint8_t escape = 1;
constexpr std::uint8_t backspace = 14;
constexpr std::uint8_t tab = 15;
constexpr std::uint8_t q = 16;  // the top row of letters, q to p: to 25
constexpr std::uint8_t left_bracket = 26;
constexpr std::uint8_t right_bracket = 27;
constexpr std::uint8_t enter = 28;
constexpr std::uint8_t a = 30;  // the middle row, a to l: to 38
constexpr std::uint8_t semicolon = 39;
constexpr std::uint8_t apostrophe = 40;
constexpr std::uint8_t grave = 41;
constexpr std::uint8_t backslash = 43;
constexpr std::uint8_t z = 44;  // the bottom row, z to m: to 50
constexpr std::uint8_t comma = 51;
constexpr std::uint8_t period = 52;
constexpr std::uint8_t slash = 53;
constexpr std::uint8_t keypad_multiply = 55;
constexpr std::uint8_t keypad_minus = 74;
constexpr std::uint8_t keypad_5 = 76;
constexpr std::uint8_t keypad_plus = 78;

// The enhanced keyboard's codes of the combinations the PC keyboard services drop.
constexpr std::uint8_t ctrl_up = 141;
constexpr std::uint8_t ctrl_keypad_minus = 142;
constexpr std::uint8_t ctrl_keypad_5 = 143;
constexpr std::uint8_t ctrl_keypad_plus = 144;
constexpr std::uint8_t ctrl_down = 145;
constexpr std::uint8_t ctrl_insert = 146;
constexpr std::uint8_t ctrl_delete = 147;
constexpr std::uint8_t ctrl_tab = 148;
constexpr std::uint8_t ctrl_keypad_divide = 149;
constexpr std::uint8_t ctrl_keypad_multiply = 150;
constexpr std::uint8_t alt_home = 151;
constexpr std::uint8_t alt_up = 152;
constexpr std::uint8_t alt_page_up = 153;
constexpr std::uint8_t alt_left = 155;
constexpr std::uint8_t alt_right = 157;
constexpr std::uint8_t alt_end = 159;
constexpr std::uint8_t alt_down = 160;
constexpr std::uint8_t alt_page_down = 161;
constexpr std::uint8_t alt_insert = 162;
constexpr std::uint8_t alt_delete = 163;
constexpr std::uint8_t alt_keypad_divide = 164;
constexpr std::uint8_t alt_tab = 165;
constexpr std::uint8_t alt_keypad_enter = 166;
}  // namespace scan

}  // namespace console
