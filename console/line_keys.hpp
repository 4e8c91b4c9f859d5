#pragma once
// The key table of the line editor: what each keystroke does while a number is typed.

#include <cstdint>

#include "console/keystroke.hpp"

namespace console {

enum class LineKey : std::uint8_t {
  typed,          // a typed character: held in the run, then put into the line
  enter,          // Enter, Ctrl-M
  backspace,      // Backspace, Ctrl-H
  del,            // Del
  left,           // Left, Ctrl-]
  right,          // Right, Ctrl-\ (a blank at the end of the line)
  home,           // Home, Ctrl-K
  end,            // End, Ctrl-N
  word_left,      // Ctrl-Left, Ctrl-B
  word_right,     // Ctrl-Right, Ctrl-F
  delete_to_end,  // Ctrl-End, Ctrl-E
  delete_line,    // Escape, Ctrl-U
  tab,            // Tab, Ctrl-I
  toggle_insert,  // Ins, Ctrl-R
  break_key,      // Ctrl-C, Ctrl-Break
  ctrl_enter,     // Ctrl-Enter, Ctrl-J: nothing, but the insert mode goes off
  nothing,        // F1 to F12, Ctrl-T
  beep,           // keys that only beep: the cursor keys up and down, Alt keys, shifted F keys, ...
  not_delivered,  // keys the PC keyboard does not deliver: gone without a trace
};

struct LineKeyAction {
  LineKey key = LineKey::not_delivered;
  std::uint8_t character = 0;  // the byte of a typed character
};

// What the keystroke does at the number prompt.
LineKeyAction line_key_of(Keystroke keystroke);

// Whether the key switches the insert mode off before it acts.
bool switches_insert_off(LineKey key);

}  // namespace console
