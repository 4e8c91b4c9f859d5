#pragma once
// The two conversions that turn a number into the one-byte text written to a file: the number
// rounded to a whole number, and the whole number as a text of one byte. Each failure throws
// Failure with its error number.

#include <cstdint>

#include "console/text.hpp"

namespace console {

// Rounds to the nearest whole number, ties to even; Failure "Overflow" outside -32768..32767 or
// when the value is not finite.
std::int16_t round_to_int(float value);
// A text of one byte (0 gives one zero byte, not the empty text); Failure "Illegal function call"
// outside 0..255.
Text byte_of(int code);

}  // namespace console
