#pragma once
// What a file's bytes should be after a patch: a copy with one byte changed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

// `bytes` with the byte at `offset` (counted from 0) set to `value`.
std::string with_byte(std::string bytes, std::size_t offset, std::uint8_t value);

// A game file's `bytes` with the setting at `position` (counted from 1, as editor::field counts)
// set to `value`.
std::string with_setting(std::string bytes, std::int32_t position, std::uint8_t value);

}  // namespace testing_support
