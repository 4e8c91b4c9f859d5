// The PC attribute as SGR: explicit ANSI or VGA colours, blink, and only the parts that change.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/terminal/sgr.hpp"

namespace {

using host::append_sgr;
using host::Pen;
using host::pen_of;

struct SgrCase {
  std::optional<std::uint8_t> from;  // the attribute the terminal's pen has; none when unknown
  std::uint8_t to;
  bool truecolor;
  const char* expected;
};

class SgrChange : public ::testing::TestWithParam<SgrCase> {};

TEST_P(SgrChange, SendsOnlyWhatDiffers) {
  const SgrCase& c = GetParam();
  std::string out;
  std::optional<Pen> from;
  if (c.from) from = pen_of(*c.from);
  append_sgr(out, from, pen_of(c.to), c.truecolor);
  EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, SgrChange,
    ::testing::Values(
        // An unknown pen is reset and set whole, in explicit colours: 7 on 0 is 37;40.
        SgrCase{std::nullopt, 0x07, false, "\x1b[0;37;40m"},
        SgrCase{std::nullopt, 0x8C, false, "\x1b[0;5;91;40m"}, SgrCase{0x07, 0x07, false, ""},
        SgrCase{0x07, 0x04, false, "\x1b[31m"},
        // PC blue is ANSI 4, PC brown ANSI 3, PC yellow bright ANSI 3.
        SgrCase{0x07, 0x17, false, "\x1b[44m"}, SgrCase{0x07, 0x6E, false, "\x1b[93;43m"},
        SgrCase{0x07, 0x03, false, "\x1b[36m"}, SgrCase{0x07, 0x08, false, "\x1b[90m"},
        SgrCase{0x07, 0x87, false, "\x1b[5m"}, SgrCase{0x87, 0x07, false, "\x1b[25m"},
        SgrCase{0x04, 0xF1, false, "\x1b[5;34;47m"},
        // The exact VGA palette: brown #AA5500, dark grey #555555, bright colours with 55 and FF.
        SgrCase{std::nullopt, 0x06, true, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
        SgrCase{0x07, 0x08, true, "\x1b[38;2;85;85;85m"}, SgrCase{0x07, 0x09, true, "\x1b[38;2;85;85;255m"},
        SgrCase{0x07, 0x0F, true, "\x1b[38;2;255;255;255m"},
        SgrCase{0x07, 0x77, true, "\x1b[48;2;170;170;170m"}));

TEST(PenOf, SplitsTheAttributeBits) {
  EXPECT_EQ(pen_of(0x07), (Pen{7, 0, false}));
  EXPECT_EQ(pen_of(0x4E), (Pen{14, 4, false}));
  EXPECT_EQ(pen_of(0xFF), (Pen{15, 7, true}));
  EXPECT_EQ(pen_of(0x80), (Pen{0, 0, true}));
}

}  // namespace
