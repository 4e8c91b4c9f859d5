#include "tests/support/byte_patch.hpp"

#include <utility>

namespace testing_support {

// Out of line: inlined into the tests, g++ 12 at -O2 takes the copy of a file read at run time for
// one that may be empty and warns of a write past its end, which `at` rules out.
std::string with_byte(std::string bytes, std::size_t offset, std::uint8_t value) {
  bytes.at(offset) = static_cast<char>(value);
  return bytes;
}

std::string with_setting(std::string bytes, std::int32_t position, std::uint8_t value) {
  return with_byte(std::move(bytes), static_cast<std::size_t>(position - 1), value);
}

}  // namespace testing_support
