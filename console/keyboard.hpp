#pragma once
// The key operations: keystrokes as one- or two-character texts.

#include "console/console_state.hpp"
#include "console/host_ports.hpp"
#include "console/keystroke.hpp"
#include "console/text.hpp"

namespace console {

class Keyboard {
 public:
  Keyboard(KeySource& keys, Display& display, const ConsoleState& state, const ConsoleFlags& flags)
      : keys_(keys), display_(display), state_(state), flags_(flags) {}

  // Waits for one key; extended keys and Ctrl-Break read as the character 0. Throws InputEnded
  // when redirected standard input has run out.
  Text read_key();
  // The waiting key, or the empty text; extended keys as 0 and the scan code. Throws InputEnded.
  Text poll_key();

  // The next keystroke as the number input sees it: the picture is presented first. Throws
  // InputEnded.
  Keystroke next_keystroke();
  bool key_waiting() { return keys_.key_waiting(); }

 private:
  KeySource& keys_;
  Display& display_;
  const ConsoleState& state_;
  const ConsoleFlags& flags_;
};

}  // namespace console
