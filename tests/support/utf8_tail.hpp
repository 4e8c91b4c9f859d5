#pragma once
// libvterm 0.1.4 garbles a UTF-8 character whose bytes arrive in two writes, while a terminal on a
// pseudo-terminal gets its bytes in whatever pieces the reads cut. The emulators of the tests hold
// an unfinished character back until the rest of it arrives.

#include <cstddef>
#include <string_view>

namespace testing_support {

// The length of `bytes` without an unfinished UTF-8 character at its end.
inline std::size_t length_without_unfinished_utf8(std::string_view bytes) {
  const std::size_t size = bytes.size();
  // A character is at most four bytes: look back over at most three continuation bytes.
  for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    std::size_t needed = 1;
    if ((byte & 0xE0) == 0xC0)
      needed = 2;
    else if ((byte & 0xF0) == 0xE0)
      needed = 3;
    else if ((byte & 0xF8) == 0xF0)
      needed = 4;
    return back < needed ? size - back : size;
  }
  return size;
}

}  // namespace testing_support
