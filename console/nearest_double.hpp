#pragma once
// The double nearest to a decimal number, worked out in exact integer arithmetic: the same value on
// every platform and with every C++ library, whatever its own conversions do (some have no
// floating-point std::from_chars, some round their strtod differently).

#include <cstdint>
#include <optional>

namespace console {

// The double nearest to mantissa × 10^power, ties to the even significand, subnormal results
// included; 0 where it rounds to zero; std::nullopt where it rounds past the largest double.
// `power` from -400 to 400 (beyond them the caller knows the outcome without a conversion).
std::optional<double> nearest_double(std::uint64_t mantissa, int power);

}  // namespace console
