#pragma once
// The browser's key events turned into PC keystrokes. A KeyboardEvent names a key twice: `key`, what
// the layout made of it (the character typed, or a name such as "ArrowLeft" or "F5"), and `code`, the
// key's place on the keyboard ("KeyA", "Numpad4"), which no layout changes. This part is pure: the
// page hands over the event's fields and gets the PC keystroke back, so that it is tested natively.

#include <optional>
#include <string>
#include <string_view>

#include "console/keystroke.hpp"

namespace host {

// The fields of one "keydown" KeyboardEvent that the translation looks at.
struct BrowserKeyEvent {
  std::string key;   // KeyboardEvent.key, in UTF-8
  std::string code;  // KeyboardEvent.code
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;       // the Windows key, the Command key: no PC modifier
  bool alt_graph = false;  // getModifierState("AltGraph"): AltGr is held (Windows adds Ctrl and Alt to it)
};

// The PC keystroke of a key press; std::nullopt where the PC's keyboard queue gets nothing (a
// modifier or lock key alone, a dead key, whose character comes with the next key, an input
// method's composition). The rules are the PC keyboard's of host/pc/pc_keyboard: Alt counts before Ctrl,
// Ctrl before Shift; the grey keys, the keypad and F1-F12 give the scan codes of the PC's table;
// Ctrl-Pause (which some browsers name "Cancel") and Ctrl-Alt-C are Ctrl-Break, Ctrl-C is the
// character 3; AltGr and any key without Ctrl or Alt type the layout's character in code page 437, a
// character code page 437 lacks is a keystroke without a form (the line editor beeps at it). Ctrl
// and Alt combinations of the main block count by the key's place (`code`), as on the PC, so that
// they do not depend on the layout. A combination with Meta is no PC key.
std::optional<console::Keystroke> pc_keystroke(const BrowserKeyEvent& event);

}  // namespace host
