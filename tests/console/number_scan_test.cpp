#include "console/number_scan.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/number_scan_reference.hpp"

namespace {

using console::Precision;
using console::scan_number;

constexpr std::uint8_t ok = 0;
constexpr std::uint8_t overflow = 6;
constexpr std::uint8_t type_mismatch = 13;
constexpr Precision single = Precision::single;
constexpr Precision twice = Precision::double_;

std::string repeated(char c, std::size_t n) {
  return std::string(n, c);
}

struct ScanCase {
  std::string text;
  Precision precision;
  double value;  // compared bit for bit; +0 and -0 differ
  std::size_t end;
  std::uint8_t error;
};

// Names the case in the test list: control characters escaped, long texts cut short.
std::ostream& operator<<(std::ostream& out, const ScanCase& c) {
  out << "\u2039";
  const std::size_t shown = c.text.size() > 32 ? 24 : c.text.size();
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(c.text[i]);
    if (byte < 32) {
      out << "\\x"
          << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 15];
    } else {
      out << c.text[i];
    }
  }
  if (shown < c.text.size()) out << "...(" << c.text.size() << " bytes)";
  return out << "\u203a " << (c.precision == single ? "single" : "double");
}

class ScanTable : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, GivesValueEndAndError) {
  const ScanCase& c = GetParam();
  const console::ScanResult result = scan_number(c.text, c.precision);
  EXPECT_EQ(result.error, c.error);
  EXPECT_EQ(result.end, c.end);
  // The value is part of the result on a failure too: +0, never what was read before it failed.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(result.value), std::bit_cast<std::uint64_t>(c.value))
      << "got " << result.value << " (" << std::hexfloat << result.value << "), want " << c.value;
}

// Blanks, sign, mantissa, exponent and the value without a digit.
INSTANTIATE_TEST_SUITE_P(
    DecimalForm, ScanTable,
    testing::Values(
        ScanCase{"", twice, 0.0, 0, ok}, ScanCase{"   ", twice, 0.0, 0, ok}, ScanCase{"7", twice, 7.0, 1, ok},
        ScanCase{" 1 2 3", twice, 123.0, 6, ok}, ScanCase{"\t\n 7", twice, 7.0, 4, ok},
        // A carriage return is not skipped before the number, but the decimal form skips it inside.
        ScanCase{"\r5", twice, 5.0, 2, ok}, ScanCase{"1\r2", twice, 12.0, 3, ok},
        ScanCase{"- 4", twice, -4.0, 3, ok}, ScanCase{"+4", twice, 4.0, 2, ok},
        ScanCase{"-1.5E2x", twice, -150.0, 6, ok}, ScanCase{"12abc", twice, 12.0, 2, ok},
        ScanCase{"1D3", twice, 1000.0, 3, ok}, ScanCase{"1d-3", twice, 0.001, 4, ok},
        ScanCase{"1e2", twice, 100.0, 3, ok}, ScanCase{".5", twice, 0.5, 2, ok},
        ScanCase{"5.", twice, 5.0, 2, ok}, ScanCase{"1.2.3", twice, 1.2, 3, ok},
        ScanCase{"1 E 2", twice, 100.0, 5, ok}, ScanCase{"1E- 2", twice, 0.01, 5, ok},
        ScanCase{"1E2E3", twice, 100.0, 3, ok}, ScanCase{"1E2.5", twice, 100.0, 3, ok},
        ScanCase{"5 x", twice, 5.0, 1, ok}, ScanCase{"+-5", twice, 0.0, 1, ok},
        ScanCase{"--5", twice, 0.0, 1, ok},
        // A letter without digits is the exponent 0, and it is taken with its sign.
        ScanCase{"5E", twice, 5.0, 2, ok}, ScanCase{"5E+", twice, 5.0, 3, ok},
        ScanCase{"5e-x", twice, 5.0, 3, ok},
        // No digit in the mantissa: +0 whatever the sign and exponent.
        ScanCase{"-", twice, 0.0, 1, ok}, ScanCase{"+", twice, 0.0, 1, ok}, ScanCase{".", twice, 0.0, 1, ok},
        ScanCase{"E5", twice, 0.0, 2, ok}, ScanCase{"-.E99999", twice, 0.0, 8, ok},
        ScanCase{"-0", twice, 0.0, 2, ok}, ScanCase{"-0.000E5", twice, 0.0, 8, ok},
        ScanCase{"0E99999", twice, 0.0, 7, ok}, ScanCase{"abc", twice, 0.0, 0, ok},
        ScanCase{"\r", twice, 0.0, 0, ok}));

// 18 significant digits, leading zeros, and the size of the number.
INSTANTIATE_TEST_SUITE_P(
    SignificantDigits, ScanTable,
    testing::Values(ScanCase{"00000000000000000000000001", twice, 1.0, 26, ok},
                    ScanCase{"0.000000000000000000000000123456789012345678999", twice,
                             1.23456789012345678e-25, 47, ok},
                    // 20 digits without a point: the two dropped digits still count for the size.
                    ScanCase{"12345678901234567890", twice, 1.2345678901234567e19, 20, ok},
                    ScanCase{"12345678901234567899", twice, 1.23456789012345678e19, 20, ok},
                    // 25 digits with a point.
                    ScanCase{"1234567890.123456789012345", twice, 1234567890.12345678, 26, ok},
                    // The kept digits 9007199254740993.00 lie halfway between two doubles and round to even;
                    // all 23 digits would lie above the halfway point and round up to ...994.
                    ScanCase{"9007199254740993.0000001", twice, 9007199254740992.0, 24, ok},
                    ScanCase{"9007199254740993000000001", twice, 9.007199254740993e24, 25, ok},
                    ScanCase{"1.00000000000000000999", twice, 1.0, 22, ok}));

// Rounding to double precision, its overflow and underflow, and the exponent clamp.
INSTANTIATE_TEST_SUITE_P(
    DoubleRange, ScanTable,
    testing::Values(ScanCase{"1E308", twice, 1e308, 5, ok}, ScanCase{"1E309", twice, 0.0, 5, overflow},
                    ScanCase{"-1E309", twice, 0.0, 6, overflow},
                    ScanCase{"1.7976931348623157E308", twice, DBL_MAX, 22, ok},
                    ScanCase{"17976931348623158E292", twice, DBL_MAX, 21, ok},
                    ScanCase{"1.7976931348623159E308", twice, 0.0, 22, overflow},
                    ScanCase{"1E99999", twice, 0.0, 7, overflow},
                    ScanCase{"1E99999999999999999999999", twice, 0.0, 25, overflow},
                    ScanCase{"1E-99999", twice, 0.0, 8, ok}, ScanCase{"-1E-400", twice, 0.0, 7, ok},
                    ScanCase{"5E-324", twice, 0x0.0000000000001p-1022, 6, ok},
                    ScanCase{"-1E-310", twice, -1e-310, 7, ok},
                    ScanCase{"2.4703282292062328E-324", twice, 0x0.0000000000001p-1022, 23, ok},
                    ScanCase{"2.4703282292062327E-324", twice, 0.0, 23, ok},
                    ScanCase{"1E0000000000000000000005", twice, 1e5, 24, ok},
                    ScanCase{"123456789012345678E-32767", twice, 0.0, 25, ok}));

// Rounding to single precision.
INSTANTIATE_TEST_SUITE_P(
    SingleRange, ScanTable,
    testing::Values(ScanCase{"16777217", single, 16777216.0, 8, ok},
                    ScanCase{"16777217", twice, 16777217.0, 8, ok}, ScanCase{"2.5", single, 2.5, 3, ok},
                    ScanCase{"0.1", single, static_cast<double>(0.1f), 3, ok},
                    ScanCase{"3E38", single, static_cast<double>(3e38f), 4, ok},
                    ScanCase{"1E39", single, 0.0, 4, overflow}, ScanCase{"-1E39", single, 0.0, 5, overflow},
                    ScanCase{"1E39", twice, 1e39, 4, ok},
                    ScanCase{"3.402823567797336E38", single, static_cast<double>(FLT_MAX), 20, ok},
                    // Rounds to the double halfway between the largest float and 2^128: a tie, to 2^128.
                    ScanCase{"3.4028235677973365E38", single, 0.0, 21, overflow},
                    ScanCase{"1E-45", single, static_cast<double>(0x1p-149f), 5, ok},
                    ScanCase{"-1E-46", single, 0.0, 6, ok}, ScanCase{"1E-400", single, 0.0, 6, ok},
                    ScanCase{"1E309", single, 0.0, 5, overflow}));

// Suffix characters of the decimal form.
INSTANTIATE_TEST_SUITE_P(
    DecimalSuffix, ScanTable,
    testing::Values(
        ScanCase{"5!", twice, 5.0, 2, ok}, ScanCase{"5.5#", twice, 5.5, 4, ok},
        ScanCase{"5%", single, 5.0, 2, ok}, ScanCase{"5 %", twice, 5.0, 3, ok},
        ScanCase{"5%x", twice, 5.0, 2, ok}, ScanCase{"!", twice, 0.0, 1, ok},
        ScanCase{"0%", twice, 0.0, 2, ok}, ScanCase{"-0%", twice, 0.0, 3, ok},
        ScanCase{"32767%", twice, 32767.0, 6, ok}, ScanCase{"-32768%", twice, -32768.0, 7, ok},
        ScanCase{"32768%", twice, 0.0, 6, type_mismatch}, ScanCase{"-32769%", twice, 0.0, 7, type_mismatch},
        ScanCase{"1.5%", twice, 0.0, 4, type_mismatch}, ScanCase{"5.%", single, 0.0, 3, type_mismatch},
        ScanCase{"2E1%", twice, 0.0, 4, type_mismatch}, ScanCase{"2E%", twice, 0.0, 3, type_mismatch},
        ScanCase{"%", twice, 0.0, 1, type_mismatch}, ScanCase{"  %", twice, 0.0, 3, type_mismatch},
        ScanCase{"-%", twice, 0.0, 2, type_mismatch}, ScanCase{"2147483647&", twice, 2147483647.0, 11, ok},
        ScanCase{"-2147483648&", twice, -2147483648.0, 12, ok},
        ScanCase{"2147483648&", twice, 0.0, 11, type_mismatch},
        ScanCase{"1.0&", twice, 0.0, 4, type_mismatch}, ScanCase{"16777217&", single, 16777216.0, 9, ok},
        // The overflow comes before the suffix is looked at.
        ScanCase{"1E309%", twice, 0.0, 5, overflow}, ScanCase{"1E39!", single, 0.0, 5, overflow},
        // Behind a carriage return the decimal form begins, so the "&" is a suffix without a digit.
        ScanCase{"\r&HFF", twice, 0.0, 2, type_mismatch}));

// More of the carriage return, which is no blank: before the number the form is chosen at it, and
// only the decimal form passes over it, between any two of its characters. It is never taken.
INSTANTIATE_TEST_SUITE_P(
    CarriageReturn, ScanTable,
    testing::Values(ScanCase{" \r\t5", single, 5.0, 4, ok}, ScanCase{"\r-", twice, 0.0, 2, ok},
                    // Blanks before "&" lead to the radix form, a carriage return to the decimal form.
                    ScanCase{" \r&HFF", single, 0.0, 3, type_mismatch},
                    ScanCase{"\t\n &HFF", twice, 255.0, 7, ok},
                    // Inside a decimal number: passed over like a blank.
                    ScanCase{"-\r4", twice, -4.0, 3, ok}, ScanCase{"1.\r5", twice, 1.5, 4, ok},
                    ScanCase{"1E\r-\r2", twice, 0.01, 6, ok}, ScanCase{"3\r%", single, 3.0, 3, ok},
                    ScanCase{"1.5\r%", twice, 0.0, 5, type_mismatch},
                    // Behind a decimal number: skipped in looking for more, not taken.
                    ScanCase{"5\r", twice, 5.0, 1, ok}, ScanCase{"5 \r\n", single, 5.0, 1, ok},
                    ScanCase{"5\rx", twice, 5.0, 1, ok},
                    // In the radix form nothing is skipped: a carriage return ends the number like any other
                    // character, behind "&", behind the base letter or behind the digits.
                    ScanCase{"&\rH1", twice, 0.0, 1, ok}, ScanCase{"&H\rFF", twice, 0.0, 2, ok},
                    ScanCase{"&HF\rF", twice, 15.0, 3, ok}, ScanCase{"&HFF\r", single, 255.0, 4, ok},
                    ScanCase{"&HFF\r%", twice, 255.0, 4, ok}, ScanCase{"&O7\r", twice, 7.0, 3, ok}));

// The radix form.
INSTANTIATE_TEST_SUITE_P(
    RadixForm, ScanTable,
    testing::Values(
        ScanCase{"&HFF", twice, 255.0, 4, ok}, ScanCase{"&hff", twice, 255.0, 4, ok},
        ScanCase{" &HFF", twice, 255.0, 5, ok}, ScanCase{"&HFFFF", twice, -1.0, 6, ok},
        ScanCase{"&H8000", twice, -32768.0, 6, ok}, ScanCase{"&H7FFF", twice, 32767.0, 6, ok},
        ScanCase{"&H10000", twice, 65536.0, 7, ok}, ScanCase{"&HFFFFFFFF", twice, -1.0, 10, ok},
        ScanCase{"&H80000000", twice, -2147483648.0, 10, ok}, ScanCase{"&H-1", twice, -1.0, 4, ok},
        ScanCase{"&H+FF", twice, 255.0, 5, ok}, ScanCase{"&H-FFFF", twice, -65535.0, 7, ok},
        // What no 32-bit pattern holds, below -2^31 or above 2^32 - 1, is an overflow
        // rather than its low 32 bits.
        ScanCase{"&H-FFFFFFFF", twice, 0.0, 11, overflow}, ScanCase{"&H-FFFFFFFB", single, 0.0, 11, overflow},
        ScanCase{"&H-80000001", twice, 0.0, 11, overflow},
        ScanCase{"&H-80000000", twice, -2147483648.0, 11, ok},
        ScanCase{"&H100000001", twice, 0.0, 11, overflow}, ScanCase{"&H100000011", single, 0.0, 11, overflow},
        ScanCase{"&H100000000", twice, 0.0, 11, overflow},
        ScanCase{"&O40000000005", single, 0.0, 13, overflow}, ScanCase{"&O37777777777", twice, -1.0, 13, ok},
        ScanCase{"&H" + repeated('F', 40), twice, 0.0, 42, overflow},
        ScanCase{"&H100000001!", twice, 0.0, 12, overflow},
        ScanCase{"&H100000001#", single, 0.0, 12, overflow},
        ScanCase{"&H00000000000000000001", twice, 1.0, 22, ok}, ScanCase{"&O777", twice, 511.0, 5, ok},
        ScanCase{"&o777", twice, 511.0, 5, ok}, ScanCase{"&777", twice, 511.0, 4, ok},
        ScanCase{"&177777", twice, -1.0, 7, ok}, ScanCase{"&O-10", twice, -8.0, 5, ok},
        ScanCase{"&", twice, 0.0, 1, ok}, ScanCase{"&H", twice, 0.0, 2, ok},
        ScanCase{"&O", twice, 0.0, 2, ok}, ScanCase{"&H-", twice, 0.0, 3, ok},
        ScanCase{"&8", twice, 0.0, 1, ok}, ScanCase{"&O8", twice, 0.0, 2, ok},
        ScanCase{"&HG", twice, 0.0, 2, ok}, ScanCase{"&X1", twice, 0.0, 1, ok},
        // No blanks are skipped in the radix form.
        ScanCase{"&H 1", twice, 0.0, 2, ok}, ScanCase{"& H1", twice, 0.0, 1, ok},
        ScanCase{"&HFF x", twice, 255.0, 4, ok}, ScanCase{"&HFF %", twice, 255.0, 4, ok},
        ScanCase{"&H7FFFFFFF", single, 2147483648.0, 10, ok}));

// Suffix characters of the radix form.
INSTANTIATE_TEST_SUITE_P(
    RadixSuffix, ScanTable,
    testing::Values(
        ScanCase{"&HFF!", twice, 255.0, 5, ok}, ScanCase{"&HFFFF#", twice, -1.0, 7, ok},
        ScanCase{"&HFFFF&", twice, 65535.0, 7, ok}, ScanCase{"&HFFFF%", twice, -1.0, 7, ok},
        ScanCase{"&H10000%", twice, 0.0, 8, type_mismatch},
        ScanCase{"&HFFFFFFFF&", twice, 0.0, 11, type_mismatch},
        ScanCase{"&HFFFFFFFF%", twice, 0.0, 11, type_mismatch},
        ScanCase{"&H80000000&", twice, 0.0, 11, type_mismatch},
        ScanCase{"&H-80000000&", twice, -2147483648.0, 12, ok},
        ScanCase{"&H7FFFFFFF&", twice, 2147483647.0, 11, ok}, ScanCase{"&H-1%", twice, -1.0, 5, ok},
        ScanCase{"&H-1&", twice, -1.0, 5, ok}, ScanCase{"&H-8000%", twice, -32768.0, 8, ok},
        ScanCase{"&H-8001%", twice, 0.0, 8, type_mismatch},
        ScanCase{"&H100000001%", twice, 0.0, 12, type_mismatch},
        ScanCase{"&H100000001&", twice, 0.0, 12, type_mismatch}, ScanCase{"&%", twice, 0.0, 2, type_mismatch},
        ScanCase{"&&", twice, 0.0, 2, type_mismatch}, ScanCase{"&H%", twice, 0.0, 3, type_mismatch},
        ScanCase{"&H-&", twice, 0.0, 4, type_mismatch}, ScanCase{"&H!", twice, 0.0, 3, ok},
        ScanCase{"&O#", twice, 0.0, 3, ok}));

// The scan looks at 255 characters behind the leading blanks, or behind "&" and its base letter.
INSTANTIATE_TEST_SUITE_P(LookLimit, ScanTable,
                         testing::Values(ScanCase{"1" + repeated('0', 299), twice, 1e254, 255, ok},
                                         ScanCase{"   1" + repeated('0', 299), twice, 1e254, 258, ok},
                                         ScanCase{repeated('0', 254) + "5", twice, 5.0, 255, ok},
                                         ScanCase{repeated('0', 255) + "5", twice, 0.0, 255, ok},
                                         ScanCase{repeated('0', 254) + "5%", twice, 5.0, 255, ok},
                                         ScanCase{"5" + repeated(' ', 254) + "%", twice, 5.0, 1, ok},
                                         ScanCase{"5" + repeated(' ', 253) + "%", twice, 5.0, 255, ok},
                                         ScanCase{"&H" + repeated('0', 254) + "F", twice, 15.0, 257, ok},
                                         ScanCase{"&H" + repeated('0', 255) + "F", twice, 0.0, 257, ok},
                                         ScanCase{"&" + repeated('0', 254) + "7%", twice, 7.0, 256, ok},
                                         ScanCase{"&H" + repeated('0', 254) + "F&", twice, 15.0, 257, ok}));

// ---------------------------------------------------------------------------------------------
// Random decimal numbers against the scan's reference model (tests/support/number_scan_reference,
// which the fuzz target shares), and their end against where the sample put it.

struct DecimalSample {
  std::string text;
  std::size_t end = 0;  // behind the last character of the number, suffix included
  std::size_t end_before_suffix = 0;
};

class DecimalSampler {
 public:
  explicit DecimalSampler(std::uint64_t seed) : random_(seed) {}

  DecimalSample next() {
    DecimalSample s;
    for (int n = below(3); n > 0; --n) s.text += pick(" \t\n");
    maybe_blank(s);
    if (chance(0.4)) take(s, chance(0.5) ? '-' : '+');
    const int leading_zeros = chance(0.3) ? below(6) : 0;
    const int integer_digits = chance(0.2) ? 0 : below(chance(0.3) ? 25 : 8);
    for (int i = 0; i < leading_zeros + integer_digits; ++i) digit(s, i < leading_zeros);
    if (chance(0.5)) {
      take(s, '.');
      const int fraction_zeros = chance(0.3) ? below(12) : 0;
      const int fraction_digits = below(chance(0.3) ? 25 : 8);
      for (int i = 0; i < fraction_zeros + fraction_digits; ++i) digit(s, i < fraction_zeros);
    }
    if (chance(0.6)) exponent(s);
    s.end_before_suffix = s.end;
    if (chance(0.25)) {
      const char suffix = pick("!#%&");
      // An "&" first would start the radix form; behind a carriage return the decimal form begins.
      if (s.end == 0 && suffix == '&') s.text += '\r';
      take(s, suffix);
    }
    // None of them continues the number: no digit, point, exponent letter, sign or suffix.
    const char* trailers[] = {"", "", "x", ",5", " y", "\t;", "/1", "\r?"};
    s.text += trailers[below(8)];
    return s;
  }

 private:
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  char pick(std::string_view from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

  void maybe_blank(DecimalSample& s) {
    if (chance(0.1)) s.text += pick(" \t\n\r");
  }
  // A character of the number, with perhaps a blank in front of it.
  void take(DecimalSample& s, char c) {
    if (s.end != 0) maybe_blank(s);
    s.text += c;
    s.end = s.text.size();
  }
  void digit(DecimalSample& s, bool zero) { take(s, zero ? '0' : static_cast<char>('0' + below(10))); }
  void exponent(DecimalSample& s) {
    take(s, pick("EeDd"));
    if (chance(0.6)) take(s, chance(0.5) ? '-' : '+');
    // Mostly near the ends of the double and single ranges; sometimes past the clamp.
    int value = 0;
    switch (below(4)) {
      case 0:
        value = below(20);
        break;
      case 1:
        value = 280 + below(60);
        break;
      case 2:
        value = 30 + below(20);
        break;
      default:
        value = below(200000);
        break;
    }
    if (chance(0.1)) return;  // the letter alone
    std::string digits = std::string(static_cast<std::size_t>(chance(0.2) ? below(4) : 0), '0');
    digits += std::to_string(value);
    for (char d : digits) take(s, d);
  }

  std::mt19937_64 random_;
};

// One random history of 150,000 decimal numbers, checked in shards that ctest runs side by side.
// Every shard draws the whole history up to its own part, so the numbers checked are the same
// however many shards there are.
constexpr int decimal_samples = 150000;
constexpr int decimal_shards = 6;
static_assert(decimal_samples % decimal_shards == 0, "the shards share the history out evenly");

class RandomDecimalNumbers : public ::testing::TestWithParam<int> {};

TEST_P(RandomDecimalNumbers, MatchTheReferenceBitForBit) {
  const int first = GetParam() * (decimal_samples / decimal_shards);
  const int end = first + decimal_samples / decimal_shards;
  DecimalSampler sampler(20261221);
  int drawn = 0;
  while (drawn < end) {
    const DecimalSample sample = sampler.next();
    if (sample.text.size() > 250) continue;  // within the look limit, so every digit counts
    if (drawn++ < first) continue;           // another shard's
    // A number past the double range fails before its suffix is looked at, in either precision.
    const bool overflows_double = testing_support::reference_scan(sample.text, twice).error == overflow;
    for (Precision precision : {twice, single}) {
      const testing_support::ReferenceScan want = testing_support::reference_scan(sample.text, precision);
      const console::ScanResult got = scan_number(sample.text, precision);
      ASSERT_EQ(got.error, want.error) << testing::PrintToString(sample.text);
      ASSERT_EQ(got.end, overflows_double ? sample.end_before_suffix : sample.end)
          << testing::PrintToString(sample.text);
      ASSERT_EQ(got.end, want.end) << testing::PrintToString(sample.text);
      // A failure's value is +0, as the reference gives it.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(got.value), std::bit_cast<std::uint64_t>(want.value))
          << testing::PrintToString(sample.text) << " single=" << (precision == single) << " got "
          << std::hexfloat << got.value << " want " << want.value;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ScanProperty, RandomDecimalNumbers, ::testing::Range(0, decimal_shards));

// Arbitrary bytes: the scan stays inside the text, fails only with its two errors, and the single
// result is the double result rounded to single precision.
TEST(ScanProperty, ArbitraryBytesGiveConsistentResults) {
  std::mt19937_64 random(7);
  const std::string alphabet = "0123456789.+-&HhOoEeDd!#%  \t\n\r";
  for (int round = 0; round < 20000; ++round) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, round % 10 == 0 ? 600 : 24)(random), '\0');
    for (char& c : text) {
      c = std::bernoulli_distribution(0.8)(random)
              ? alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]
              : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
    const console::ScanResult wide = scan_number(text, twice);
    const console::ScanResult narrow = scan_number(text, single);
    ASSERT_LE(wide.end, text.size());
    ASSERT_EQ(narrow.end, wide.end);
    ASSERT_TRUE(wide.error == ok || wide.error == overflow || wide.error == type_mismatch);
    ASSERT_TRUE(std::isfinite(wide.value));
    // Whatever was read before a failure, the failure's value is +0.
    for (const console::ScanResult& failed : {wide, narrow}) {
      if (failed.error != ok) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(failed.value), 0u);
      }
    }
    if (wide.error != ok) {
      ASSERT_EQ(narrow.error, wide.error);
    } else if (narrow.error == ok) {
      const auto rounded = static_cast<float>(wide.value);
      ASSERT_EQ(narrow.value, rounded == 0.0f ? 0.0 : static_cast<double>(rounded));
      ASSERT_EQ(static_cast<double>(static_cast<float>(narrow.value)), narrow.value);
    } else {
      ASSERT_EQ(narrow.error, overflow);
      ASSERT_GT(std::fabs(wide.value), static_cast<double>(FLT_MAX));
    }
  }
}

}  // namespace
