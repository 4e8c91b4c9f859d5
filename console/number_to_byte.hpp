#pragma once
// The conversion that turns a number into the whole number whose byte is written to a file: the
// number rounded, ties to even, as the PC program rounds it. Its failure throws Failure with its
// error number.

#include <cstdint>

namespace console {

// Rounds to the nearest whole number, ties to even; Failure "Overflow" outside -32768..32767 or
// when the value is not finite.
std::int16_t round_to_int(float value);

}  // namespace console
