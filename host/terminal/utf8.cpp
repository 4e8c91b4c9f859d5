/*
 * Converts between UTF-8 bytes and code points, one character per call and with no state kept
 * between calls. Reading takes the length and the top bits from the lead byte, then checks and
 * appends each continuation byte; writing picks the length from the value.
 */
#include "host/terminal/utf8.hpp"

namespace host {

namespace {

bool in_range(std::uint8_t byte, std::uint8_t low, std::uint8_t high) {
  return byte >= low && byte <= high;
}

}  // namespace

Utf8Character read_utf8(std::string_view bytes) {
  // The first byte is read unchecked, so `bytes` must not be empty.
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  if (lead < 0x80) return {Utf8Character::Kind::complete, 1, lead};
  std::size_t length = 0;
  char32_t value = 0;
  // The second byte's range also rules out the overlong forms, the surrogates and what lies past
  // U+10FFFF, so that every sequence that passes is a character.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (in_range(lead, 0xC2, 0xDF)) {
    length = 2, value = lead & 0x1F;
  } else if (in_range(lead, 0xE0, 0xEF)) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (in_range(lead, 0xF0, 0xF4)) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // 80 to C1 and F5 to FF start no character.
    return {Utf8Character::Kind::malformed, 1, 0};
  }
  for (std::size_t index = 1; index < length; ++index) {
    // What is there is a valid beginning: E2 82 alone gives partial with 2.
    if (index >= bytes.size()) return {Utf8Character::Kind::partial, index, 0};
    const auto byte = static_cast<std::uint8_t>(bytes[index]);
    if (!in_range(byte, index == 1 ? low : 0x80, index == 1 ? high : 0xBF)) {
      // The byte that does not fit is left out of the count, as it may start a character itself:
      // E2 41 gives 1.
      return {Utf8Character::Kind::malformed, index, 0};
    }
    // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  return {Utf8Character::Kind::complete, length, value};
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace host
