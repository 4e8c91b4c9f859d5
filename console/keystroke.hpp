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
  };
  Kind kind = Kind::character;
  std::uint8_t code = 0;

  static constexpr Keystroke character(std::uint8_t c) { return {Kind::character, c}; }
  static constexpr Keystroke extended(std::uint8_t scan) { return {Kind::extended, scan}; }
  static constexpr Keystroke ctrl_break() { return {Kind::ctrl_break, 0}; }
  static constexpr Keystroke not_delivered(std::uint8_t scan = 0) { return {Kind::not_delivered, scan}; }

  friend constexpr bool operator==(Keystroke, Keystroke) = default;
};

// PC scan codes of the extended keys that the editor's dialogues act on.
namespace scan {
constexpr std::uint8_t ctrl_2 = 3;
constexpr std::uint8_t shift_tab = 15;
constexpr std::uint8_t f1 = 59;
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
constexpr std::uint8_t shift_f1 = 84;
constexpr std::uint8_t ctrl_f1 = 94;
constexpr std::uint8_t alt_f1 = 104;
constexpr std::uint8_t ctrl_print_screen = 114;
constexpr std::uint8_t ctrl_left = 115;
constexpr std::uint8_t ctrl_right = 116;
constexpr std::uint8_t ctrl_end = 117;
constexpr std::uint8_t ctrl_page_down = 118;
constexpr std::uint8_t ctrl_home = 119;
constexpr std::uint8_t alt_1 = 120;
constexpr std::uint8_t ctrl_page_up = 132;
constexpr std::uint8_t f11 = 133;
constexpr std::uint8_t f12 = 134;
constexpr std::uint8_t shift_f11 = 135;
constexpr std::uint8_t ctrl_f11 = 137;
constexpr std::uint8_t alt_f11 = 139;
constexpr std::uint8_t alt_f12 = 140;
}  // namespace scan

}  // namespace console
