#include "console/keyboard.hpp"

#include "console/failure.hpp"

namespace console {

Keystroke Keyboard::next_keystroke() {
  display_.present(state_);
  std::optional<Keystroke> key = keys_.wait_key();
  if (!key) throw InputEnded{};
  return *key;
}

Text Keyboard::read_key() {
  for (;;) {
    const Keystroke key = next_keystroke();
    switch (key.kind) {
      case Keystroke::Kind::character:
        return Text(1, static_cast<char>(key.code));
      case Keystroke::Kind::extended:
      case Keystroke::Kind::ctrl_break:
        return Text(1, '\0');
      case Keystroke::Kind::not_delivered:
      case Keystroke::Kind::without_form:
        break;  // dropped; the wait goes on
    }
  }
}

Text Keyboard::poll_key() {
  // Redirected standard input has no notion of "nothing waiting": its next byte is the key, waited
  // for, where no frame is shown anywhere. Where frames are shown (the output is a terminal), the
  // input is only looked at, so that the exit screen's stars run until its next byte or its end.
  if (!flags_.input_is_console && !display_.shows_frames()) return read_key();
  display_.present(state_);
  for (;;) {
    std::optional<Keystroke> key = keys_.ready_key();
    if (!key && !flags_.input_is_console && keys_.input_ended()) throw InputEnded{};
    if (!key) return Text{};
    switch (key->kind) {
      case Keystroke::Kind::character:
        return Text(1, static_cast<char>(key->code));
      case Keystroke::Kind::extended:
        return Text{'\0', static_cast<char>(key->code)};
      case Keystroke::Kind::ctrl_break:
        continue;  // dropped; the next waiting key counts
      case Keystroke::Kind::not_delivered:
      case Keystroke::Kind::without_form:
        return Text{};  // dropped, and this poll finds nothing even if more keys wait
    }
  }
}

}  // namespace console
