#include "app/in_quotes.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "host/process_services.hpp"
#include "host/terminal/utf8.hpp"

namespace app {

namespace {

void append_escaped(std::string& out, unsigned char byte) {
  static constexpr char hex[] = "0123456789ABCDEF";
  out += "\\x";
  out += hex[byte >> 4];
  out += hex[byte & 15];
}

// Characters that a terminal may act on (C1; 0x9B is CSI), or that reorder, hide or break the text
// around them without being seen.
bool acts_unseen(char32_t c) {
  return c <= 0x9F || (c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string in_quotes(std::string_view text, QuotingRules rules) {
  std::string out = "'";
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 32 || byte == 127) {
        append_escaped(out, byte);
      } else if (byte == '\\' && rules.backslash_doubled) {
        out += "\\\\";
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    const host::Utf8Character character = host::read_utf8(text.substr(i));
    const bool complete = character.kind == host::Utf8Character::Kind::complete;
    // Not a character (its first byte escaped), or one not to be shown as it is (each of its bytes).
    if (!complete || !rules.utf8 || acts_unseen(character.code_point)) {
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

std::string in_quotes(std::string_view text) {
  static const QuotingRules rules{host::standard_error_shows_utf8(),
                                  std::filesystem::path::preferred_separator != '\\'};
  return in_quotes(text, rules);
}

}  // namespace app
