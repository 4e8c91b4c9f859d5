#pragma once
// UTF-8, the encoding of terminals and of file names on POSIX systems: one character read from the
// start of some bytes, and a character's bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// What stands at the start of some bytes, read as one UTF-8 character.
struct Utf8Character {
  enum class Kind : std::uint8_t {
    partial,    // a well-begun character that the bytes end before its last byte
    complete,   // a character of `length` bytes, whose value is `code_point`
    malformed,  // no character: its first `length` bytes (at least 1) begin none that the next can go on
  };
  Kind kind = Kind::malformed;
  std::size_t length = 1;
  char32_t code_point = 0;
};

// The character at the start of `bytes`, which must not be empty. Only the shortest form of a
// value counts, and surrogates and values past U+10FFFF are no characters. A byte below 0x80 is a
// complete character of its own.
Utf8Character read_utf8(std::string_view bytes);

// The UTF-8 bytes of a character.
void append_utf8(std::string& out, char32_t character);

}  // namespace host
