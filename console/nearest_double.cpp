#include "console/nearest_double.hpp"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace console {
namespace {

// A non-negative integer of any size, 32 bits a limb, the lowest limb first.
class BigNumber {
 public:
  explicit BigNumber(std::uint64_t value) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    limbs_.push_back(static_cast<std::uint32_t>(value >> 32));
    trim();
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
  }

  void multiply_by_power_of_ten(int power) {
    // 10^9 is the largest power of ten that fits a limb.
    for (; power >= 9; power -= 9) multiply(1'000'000'000);
    for (; power > 0; --power) multiply(10);
  }

  void shift_left(int bits) {
    if (limbs_.empty() || bits <= 0) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    const int rest = bits % 32;
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next_carry = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next_carry;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  friend int compare(const BigNumber& a, const BigNumber& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// significand × 2^exponent, exactly.
struct BinaryNumber {
  std::uint64_t significand;
  int exponent;
};

// The bits of a double (std::bit_cast, which some C++ libraries of C++20 still lack).
std::uint64_t bits_of(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The point halfway between a non-negative finite double and the next larger one.
BinaryNumber upper_halfway(double value) {
  const std::uint64_t bits = bits_of(value);
  const auto biased_exponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // A subnormal counts in units of 2^-1074; a normal double has the hidden bit.
  const std::uint64_t significand = biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = (biased_exponent == 0 ? 1 : biased_exponent) - 1075;
  return {2 * significand + 1, exponent - 1};
}

bool even_significand(double value) {
  return (bits_of(value) & 1) == 0;
}

// The sign of mantissa × 10^power − point, both sides made whole numbers.
int compare_decimal(std::uint64_t mantissa, int power, BinaryNumber point) {
  BigNumber decimal(mantissa);
  BigNumber binary(point.significand);
  if (power >= 0) {
    decimal.multiply_by_power_of_ten(power);
  } else {
    binary.multiply_by_power_of_ten(-power);
  }
  if (point.exponent >= 0) {
    binary.shift_left(point.exponent);
  } else {
    decimal.shift_left(-point.exponent);
  }
  return compare(decimal, binary);
}

// A first guess within a few units of the last place: two factors of ten, each within the range of
// a double, keep the intermediate product from overflowing or losing its digits to underflow.
double estimate(std::uint64_t mantissa, int power) {
  const int first = power / 2;
  const double guess = static_cast<double>(mantissa) * std::pow(10.0, first) * std::pow(10.0, power - first);
  if (!(guess <= std::numeric_limits<double>::max())) return std::numeric_limits<double>::max();
  return guess;
}

}  // namespace

std::optional<double> nearest_double(std::uint64_t mantissa, int power) {
  if (mantissa == 0) return 0.0;
  constexpr double largest = std::numeric_limits<double>::max();
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // The guess moves one double at a time until the number lies between its two halfway points;
  // a number on a halfway point goes to the neighbour with the even significand.
  double value = estimate(mantissa, power);
  for (;;) {
    const int above = compare_decimal(mantissa, power, upper_halfway(value));
    if (above > 0 || (above == 0 && !even_significand(value))) {
      // Past the point halfway between the largest double and 2^1024 the number rounds to infinity;
      // on it, too, as 2^1024 counts as even.
      if (value == largest) return std::nullopt;
      value = std::nextafter(value, infinity);
      continue;
    }
    if (value > 0.0) {
      const double below = std::nextafter(value, 0.0);
      const int under = compare_decimal(mantissa, power, upper_halfway(below));
      if (under < 0 || (under == 0 && even_significand(below))) {
        value = below;
        continue;
      }
    }
    return value;
  }
}

}  // namespace console
