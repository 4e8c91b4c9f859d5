#include "console/line_keys.hpp"

#include <array>

namespace console {

namespace {

using enum LineKey;

// The control characters 0 to 31. Those marked `typed` go into the line and show as their glyphs.
// The character 0 only comes from redirected input; it cannot stand in a line.
constexpr std::array<LineKey, 32> control_characters{
    not_delivered,  // 0, which stands in no line
    typed,          // 1 Ctrl-A
    word_left,      // 2 Ctrl-B
    break_key,      // 3 Ctrl-C
    typed,          // 4 Ctrl-D
    delete_to_end,  // 5 Ctrl-E
    word_right,     // 6 Ctrl-F
    beep,           // 7 Ctrl-G
    backspace,      // 8 Backspace, Ctrl-H
    tab,            // 9 Tab, Ctrl-I
    ctrl_enter,     // 10 Ctrl-Enter, Ctrl-J (a line feed of redirected input)
    home,           // 11 Ctrl-K
    beep,           // 12 Ctrl-L
    enter,          // 13 Enter, Ctrl-M (a carriage return of redirected input)
    end,            // 14 Ctrl-N
    typed,          // 15 Ctrl-O
    typed,          // 16 Ctrl-P
    typed,          // 17 Ctrl-Q
    toggle_insert,  // 18 Ctrl-R
    typed,          // 19 Ctrl-S
    nothing,        // 20 Ctrl-T: would toggle the function-key labels, which the editor has no use for
    delete_line,    // 21 Ctrl-U
    typed,          // 22 Ctrl-V
    typed,          // 23 Ctrl-W
    typed,          // 24 Ctrl-X
    typed,          // 25 Ctrl-Y
    typed,          // 26 Ctrl-Z
    delete_line,    // 27 Escape
    right,          // 28 Ctrl-backslash
    left,           // 29 Ctrl-]
    beep,           // 30 Ctrl-6
    beep,           // 31 Ctrl-minus
};

struct ScanRange {
  std::uint8_t first;
  std::uint8_t last;
  LineKey key;
};

// The extended keys that the keyboard delivers, by scan code. Any other scan code is a key not delivered.
constexpr std::array extended_keys{
    ScanRange{scan::ctrl_2, scan::ctrl_2, beep},
    ScanRange{scan::shift_tab, scan::shift_tab, beep},
    ScanRange{16, 25, beep},  // Alt with Q to P
    ScanRange{30, 38, beep},  // Alt with A to L
    ScanRange{44, 50, beep},  // Alt with Z to M
    ScanRange{scan::f1, scan::f10, nothing},
    ScanRange{scan::home, scan::home, home},
    ScanRange{scan::up, scan::up, beep},
    ScanRange{scan::page_up, scan::page_up, beep},
    ScanRange{scan::left, scan::left, left},
    ScanRange{scan::right, scan::right, right},
    ScanRange{scan::end, scan::end, end},
    ScanRange{scan::down, scan::down, beep},
    ScanRange{scan::page_down, scan::page_down, beep},
    ScanRange{scan::insert, scan::insert, toggle_insert},
    ScanRange{scan::del, scan::del, del},
    ScanRange{scan::shift_f1, scan::ctrl_print_screen,
              beep},  // Shift, Ctrl and Alt with F1 to F10; Ctrl-PrtSc
    ScanRange{scan::ctrl_left, scan::ctrl_left, word_left},
    ScanRange{scan::ctrl_right, scan::ctrl_right, word_right},
    ScanRange{scan::ctrl_end, scan::ctrl_end, delete_to_end},
    ScanRange{scan::ctrl_page_down, scan::ctrl_home, beep},
    ScanRange{scan::alt_1, scan::ctrl_page_up, beep},  // Alt with 1 to 0, "-" and "="; Ctrl-PgUp
    ScanRange{scan::f11, scan::f12, nothing},
    ScanRange{scan::shift_f11, scan::alt_f12, beep},
};

LineKey extended_key(std::uint8_t scan_code) {
  for (const ScanRange& range : extended_keys) {
    if (scan_code >= range.first && scan_code <= range.last) return range.key;
  }
  return not_delivered;
}

}  // namespace

LineKeyAction line_key_of(Keystroke keystroke) {
  switch (keystroke.kind) {
    case Keystroke::Kind::character:
      if (keystroke.code < control_characters.size())
        return {control_characters[keystroke.code], keystroke.code};
      return {typed, keystroke.code};
    case Keystroke::Kind::extended:
      return {extended_key(keystroke.code), 0};
    case Keystroke::Kind::ctrl_break:
      return {break_key, 0};
    case Keystroke::Kind::without_form:
      return {beep, 0};
    case Keystroke::Kind::not_delivered:
      break;
  }
  return {not_delivered, 0};
}

bool switches_insert_off(LineKey key) {
  switch (key) {
    case enter:
    case ctrl_enter:
    case left:
    case right:
    case home:
    case end:
    case word_left:
    case word_right:
    case delete_to_end:
    case delete_line:
    case break_key:
      return true;
    default:
      return false;
  }
}

}  // namespace console
