#include "console/nearest_double.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

namespace {

using console::nearest_double;

struct NearestCase {
  std::uint64_t mantissa;
  int power;
  std::optional<double> nearest;  // compared bit for bit
};

std::ostream& operator<<(std::ostream& out, const NearestCase& c) {
  return out << c.mantissa << "e" << c.power;
}

class NearestDoubleTable : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestDoubleTable, GivesTheNearestDouble) {
  const NearestCase& c = GetParam();
  const std::optional<double> got = nearest_double(c.mantissa, c.power);
  ASSERT_EQ(got.has_value(), c.nearest.has_value());
  if (got) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*c.nearest)) << *got;
  }
}

// The cases where a conversion that rounds twice, or by a guess, goes wrong: halfway points between
// two doubles (ties go to the even significand), the edges of the subnormal range and of the
// largest double, and mantissas of more than 53 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestDoubleTable,
    testing::Values(
        NearestCase{0, 5, 0.0}, NearestCase{1, 0, 1.0}, NearestCase{17, 0, 17.0}, NearestCase{5, -1, 0.5},
        NearestCase{1, 23, 1e23}, NearestCase{1, -1, 0.1},
        // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2: the even one is 2^53.
        NearestCase{9007199254740993, 0, 9007199254740992.0},
        // 2^53 + 3 lies halfway between 2^53 + 2 and 2^53 + 4: the even one is + 4.
        NearestCase{9007199254740995, 0, 9007199254740996.0},
        // Just above the halfway point rounds up.
        NearestCase{900719925474099301, -2, 9007199254740994.0}, NearestCase{999999999999999999, 0, 1e18},
        NearestCase{17976931348623157, 292, 1.7976931348623157e308},
        // Halfway between the largest double and 2^1024 rounds to infinity; below it not.
        NearestCase{179769313486231581, 291, std::nullopt},
        NearestCase{179769313486231570, 291, 1.7976931348623157e308}, NearestCase{1, 309, std::nullopt},
        NearestCase{49406564584124654, -340, 0x1p-1074},  // the smallest subnormal
        // Half the smallest subnormal is a tie with zero, which is even; above it is not.
        NearestCase{24703282292062327, -340, 0.0}, NearestCase{24703282292062328, -340, 0x1p-1074},
        NearestCase{22250738585072011, -324, 0x0.fffffffffffffp-1022},
        NearestCase{22250738585072014, -324, 0x1p-1022}, NearestCase{1, -310, 1e-310},
        NearestCase{123456789012345678, -342, 0.0}, NearestCase{3, -324, 0x1p-1074}));

// Random mantissas and powers against the C library's conversion of the same number written out,
// where that library rounds correctly (glibc and musl do; it is what the platform's tests check).
TEST(NearestDouble, AgreesWithStrtodOnRandomNumbers) {
  std::mt19937_64 random(2026);
  std::uniform_int_distribution<int> digits(1, 18);
  std::uniform_int_distribution<int> powers(-345, 310);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t mantissa = 0;
    for (int d = digits(random); d > 0; --d) mantissa = mantissa * 10 + random() % 10;
    const int power = powers(random);
    const std::string written = std::to_string(mantissa) + "e" + std::to_string(power);
    const double expected = std::strtod(written.c_str(), nullptr);
    const std::optional<double> got = nearest_double(mantissa, power);
    if (expected == HUGE_VAL) {
      EXPECT_FALSE(got.has_value()) << written;
    } else {
      ASSERT_TRUE(got.has_value()) << written;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(expected)) << written;
    }
  }
}

}  // namespace
