#include "app/in_quotes.hpp"

#include <cstddef>
#include <cstdint>

#include "host/utf8.hpp"

namespace app {

namespace {

void append_escaped(std::string& out, unsigned char byte) {
  static constexpr char hex[] = "0123456789ABCDEF";
  out += "\\x";
  out += hex[byte >> 4];
  out += hex[byte & 15];
}

}  // namespace

std::string in_quotes(std::string_view text) {
  std::string out = "'";
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 32 || byte == 127) {
        append_escaped(out, byte);
      } else if (byte == '\\') {
        out += "\\\\";
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    const host::Utf8Character character = host::read_utf8(text.substr(i));
    const bool complete = character.kind == host::Utf8Character::Kind::complete;
    // Not a character (its first byte escaped), or a C1 control that a terminal may act on (0x9B
    // is CSI; each of its bytes escaped).
    if (!complete || character.code_point <= 0x9F) {
      const std::size_t escaped = complete ? character.length : 1;
      for (std::size_t k = 0; k < escaped; ++k) append_escaped(out, static_cast<unsigned char>(text[i + k]));
      i += escaped;
      continue;
    }
    out.append(text.substr(i, character.length));
    i += character.length;
  }
  out += '\'';
  return out;
}

}  // namespace app
