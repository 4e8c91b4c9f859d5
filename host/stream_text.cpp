/*
 * Turns input that arrives in arbitrary pieces into keystrokes. New bytes join those held back,
 * the form is settled once from the first bytes, and whatever decodes completely leaves the
 * buffer. keys_at_end() belongs after the last keys_of(), as it flushes what was still waiting.
 */
#include "host/stream_text.hpp"

#include "host/pc/pc_keyboard.hpp"
#include "host/terminal/utf8.hpp"

namespace host {

namespace {

using console::Keystroke;

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_mark = "\xFF\xFE";

// Compares only the length both have, so a lone EF still counts as a possible UTF-8 mark, and
// empty input as either.
bool begins(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark.substr(0, bytes.size());
}

}  // namespace

void StreamText::decide() {
  if (held_.starts_with(utf16le_mark)) {
    form_ = Form::utf16le;
    held_.erase(0, utf16le_mark.size());
  } else if (held_.starts_with(utf8_mark)) {
    form_ = Form::utf8;
    held_.erase(0, utf8_mark.size());
  } else if (!begins(held_, utf16le_mark) && !begins(held_, utf8_mark)) {
    // Not the start of a mark: the input is keystrokes, byte by byte, from its first byte on.
    form_ = Form::bytes;
  }
}

void StreamText::decode(std::vector<Keystroke>& keys, bool at_end) {
  std::string_view rest = held_;
  switch (form_) {
    case Form::undecided:
      // At the end an unfinished mark is plain input: EF BB becomes two keystrokes.
      if (!at_end) return;
      [[fallthrough]];
    case Form::bytes:
      for (const char byte : rest) keys.push_back(Keystroke::character(static_cast<std::uint8_t>(byte)));
      rest = {};
      break;
    case Form::utf8:
      while (!rest.empty()) {
        const Utf8Character character = read_utf8(rest);
        if (character.kind == Utf8Character::Kind::partial && !at_end) break;
        keys.push_back(character.kind == Utf8Character::Kind::complete
                           ? keystroke_of_character(character.code_point)
                           : Keystroke::without_form());
        // A character cut off by the end takes all the remaining bytes with it, so the loop ends
        // after one key.
        rest.remove_prefix(character.kind == Utf8Character::Kind::partial ? rest.size() : character.length);
      }
      break;
    case Form::utf16le:
      while (rest.size() >= 2) {
        // The low byte comes first: 41 00 is U+0041.
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(rest[0]) |
                                                static_cast<unsigned char>(rest[1]) << 8);
        rest.remove_prefix(2);
        if (high_surrogate_ != 0) {
          const char16_t high = high_surrogate_;
          high_surrogate_ = 0;
          if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            keys.push_back(
                keystroke_of_character(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00)));
            continue;
          }
          // A first half without its second is no character.
          keys.push_back(Keystroke::without_form());
        }
        // A unit that failed to complete a pair is still judged here on its own, so it may start a
        // new pair.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          high_surrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          keys.push_back(Keystroke::without_form());
        } else {
          keys.push_back(keystroke_of_character(unit));
        }
      }
      // A waiting first half, an odd last byte or both together make one key.
      if (at_end && (high_surrogate_ != 0 || !rest.empty())) {
        keys.push_back(Keystroke::without_form());
        high_surrogate_ = 0;
        rest = {};
      }
      break;
  }
  // The view `rest` is the undecoded tail of `held_`, so the difference in length is what was
  // used. Erasing comes last because it invalidates that view.
  held_.erase(0, held_.size() - rest.size());
}

std::vector<Keystroke> StreamText::keys_of(std::string_view bytes) {
  std::vector<Keystroke> keys;
  held_ += bytes;
  if (form_ == Form::undecided) decide();
  decode(keys, false);
  return keys;
}

std::vector<Keystroke> StreamText::keys_at_end() {
  std::vector<Keystroke> keys;
  decode(keys, true);
  return keys;
}

}  // namespace host
