/*
 * Decodes the two kinds of text the page delivers for the keyboard. key_event_of cuts a key press
 * at its separators into a BrowserKeyEvent, the form pc_keystroke takes; keystrokes_of_paste walks
 * pasted UTF-8 and builds keystrokes directly, without such an event. Neither keeps state between
 * calls.
 */
#include "host/web/pure/page_events.hpp"

#include <string>

#include "host/pc/pc_keyboard.hpp"
#include "host/terminal/utf8.hpp"

namespace host {

BrowserKeyEvent key_event_of(std::string_view fields) {
  constexpr char separator = '\x1f';
  BrowserKeyEvent event;
  const std::size_t first = fields.find(separator);
  // Without a separator the whole text is the key; the code stays empty and no modifier is held.
  if (first == std::string_view::npos) {
    event.key = std::string(fields);
    return event;
  }
  event.key = std::string(fields.substr(0, first));
  const std::string_view rest = fields.substr(first + 1);
  const std::size_t second = rest.find(separator);
  // If there is no second separator, second is npos and substr takes all the rest as the code.
  event.code = std::string(rest.substr(0, second));
  if (second == std::string_view::npos) return event;
  for (char held : rest.substr(second + 1)) {
    switch (held) {
      case 's':
        event.shift = true;
        break;
      case 'c':
        event.ctrl = true;
        break;
      case 'a':
        event.alt = true;
        break;
      case 'm':
        event.meta = true;
        break;
      case 'g':
        event.alt_graph = true;
        break;
      default:
        break;
    }
  }
  return event;
}

std::vector<console::Keystroke> keystrokes_of_paste(std::string_view utf8) {
  std::vector<console::Keystroke> keys;
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character read = read_utf8(utf8.substr(at));
    // Moves on before the kind is checked, so a malformed sequence is skipped and the text after
    // it is still read.
    at += read.length;
    if (read.kind != Utf8Character::Kind::complete) continue;
    const char32_t c = read.code_point;
    if (c == U'\r' || c == U'\n') {
      // CR LF is one line end.
      if (c == U'\r' && at < utf8.size() && utf8[at] == '\n') ++at;
      keys.push_back(console::Keystroke::character(13));
    } else if (c == U'\t') {
      keys.push_back(console::Keystroke::character(9));
    } else if (c >= 0x20 && c < 0x7F) {
      keys.push_back(console::Keystroke::character(static_cast<std::uint8_t>(c)));
    } else if (c >= 0x80) {
      // As typed: a character without a form beeps at a prompt, rather than vanish unheard.
      keys.push_back(keystroke_of_character(c));
    }
  }
  return keys;
}

}  // namespace host
