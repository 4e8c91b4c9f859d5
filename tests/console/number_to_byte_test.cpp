// round_to_int: the rounding with ties to even in any rounding mode, and the failure outside its
// range.

#include "console/number_to_byte.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <ostream>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"

namespace {

struct Rounding {
  float value;
  std::int16_t whole;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so it has
// to stay in the namespace of Rounding.
void PrintTo(const Rounding& rounding, std::ostream* out) {
  *out << rounding.value << " to " << rounding.whole;
}

class RoundToInt : public ::testing::TestWithParam<Rounding> {};

TEST_P(RoundToInt, NearestWithTiesToEven) {
  EXPECT_EQ(console::round_to_int(GetParam().value), GetParam().whole) << GetParam().value;
}

// Both ends of the range appear here: -32768.5 ties to the even -32768 and so still fits.
// 0.49999997f is the float just below 0.5, where adding 0.5 in float and truncating would give 1
// instead of 0.
INSTANTIATE_TEST_SUITE_P(Values, RoundToInt,
                         ::testing::Values(Rounding{2.5f, 2}, Rounding{3.5f, 4}, Rounding{-2.5f, -2},
                                           Rounding{4.5f, 4}, Rounding{4.51f, 5}, Rounding{254.5f, 254},
                                           Rounding{255.5f, 256}, Rounding{-0.5f, 0}, Rounding{0.5f, 0},
                                           Rounding{-1.5f, -2}, Rounding{0.49999997f, 0},
                                           Rounding{2.4999998f, 2}, Rounding{-0.0f, 0}, Rounding{17.0f, 17},
                                           Rounding{32767.4f, 32767}, Rounding{-32768.5f, -32768},
                                           Rounding{-32767.5f, -32768}, Rounding{32766.5f, 32766}));

// The rounding does not follow the floating-point environment's mode.
TEST(RoundToIntMode, TiesGoToEvenWhateverTheRoundingMode) {
  // Each mode would spoil a result that followed it: upward turns 2.5 into 3, downward turns 4.51
  // into 4, and toward zero turns -3.5 into -3.
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    const int previous = std::fegetround();
    ASSERT_EQ(std::fesetround(mode), 0);
    const std::int16_t up = console::round_to_int(2.5f);
    const std::int16_t down = console::round_to_int(-3.5f);
    const std::int16_t near = console::round_to_int(4.51f);
    // The old mode is back before the expectations run, so a failed one doesn't leave it changed
    // for later tests.
    std::fesetround(previous);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, -4);
    EXPECT_EQ(near, 5);
  }
}

class RoundToIntOverflow : public ::testing::TestWithParam<float> {};

TEST_P(RoundToIntOverflow, IsReported) {
  const float value = GetParam();
  try {
    console::round_to_int(value);
    // Reached only when nothing was thrown.
    ADD_FAILURE() << value << " gave a whole number";
  } catch (const console::Failure& failure) {
    EXPECT_EQ(failure.error_number, console::error::overflow) << value;
  }
}

// 32767.5 lies outside because its tie goes to the even 32768, and -32768.6 because it is nearest
// to -32769. NaN compares false with any bound, so a test for "too small or too large" alone would
// let it through.
INSTANTIATE_TEST_SUITE_P(Values, RoundToIntOverflow,
                         ::testing::Values(32767.5f, -32768.6f, 32768.0f, -32769.0f, 1e30f, -1e30f,
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::quiet_NaN()));

}  // namespace
