// round_to_int and byte_of: the rounding with ties to even in any rounding mode, the one-byte texts,
// and the failures outside their ranges, each checked by its report line on standard output.

#include "console/number_to_byte.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "tests/support/report_line.hpp"

namespace {

using console::CallSite;
using console::Console;
using testing_support::failed_with;
using testing_support::run_on_memory_host;

// The site every operation of these tests is called from; its report line reads 1234:0056.
constexpr CallSite site{0x1234, 0x0056};

struct Rounding {
  float value;
  std::int16_t whole;
};

void PrintTo(const Rounding& rounding, std::ostream* out) {
  *out << rounding.value << " to " << rounding.whole;
}

class RoundToInt : public ::testing::TestWithParam<Rounding> {};

TEST_P(RoundToInt, NearestWithTiesToEven) {
  EXPECT_EQ(console::round_to_int(GetParam().value), GetParam().whole) << GetParam().value;
}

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
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    const int previous = std::fegetround();
    ASSERT_EQ(std::fesetround(mode), 0);
    const std::int16_t up = console::round_to_int(2.5f);
    const std::int16_t down = console::round_to_int(-3.5f);
    const std::int16_t near = console::round_to_int(4.51f);
    std::fesetround(previous);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, -4);
    EXPECT_EQ(near, 5);
  }
}

class RoundToIntOverflow : public ::testing::TestWithParam<float> {};

TEST_P(RoundToIntOverflow, IsReported) {
  const float value = GetParam();
  EXPECT_EQ(run_on_memory_host([&](Console& c) { c.round_to_int(value, site); }),
            failed_with("Overflow", site));
}

INSTANTIATE_TEST_SUITE_P(Values, RoundToIntOverflow,
                         ::testing::Values(32767.5f, -32768.6f, 32768.0f, -32769.0f, 1e30f, -1e30f,
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::quiet_NaN()));

TEST(ByteOf, OneByteTextsOverTheWholeRange) {
  EXPECT_EQ(console::byte_of(0), std::string(1, '\0'));
  EXPECT_EQ(console::byte_of(0).size(), 1u);
  EXPECT_EQ(console::byte_of(3), "\x03");
  EXPECT_EQ(console::byte_of(65), "A");
  EXPECT_EQ(console::byte_of(255), "\xFF");
}

class ByteOfOutOfRange : public ::testing::TestWithParam<int> {};

TEST_P(ByteOfOutOfRange, IsIllegalFunctionCall) {
  const int code = GetParam();
  EXPECT_EQ(run_on_memory_host([&](Console& c) { c.byte_of(code, site); }),
            failed_with("Illegal function call", site));
}

INSTANTIATE_TEST_SUITE_P(Values, ByteOfOutOfRange, ::testing::Values(256, -1, 32767, -32768));

}  // namespace
