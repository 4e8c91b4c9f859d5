#pragma once
// The number scan: the value at the start of a text, in the decimal or the radix form.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

enum class Precision : std::uint8_t { single, double_ };

// A blank around a number: a space, a tab or a line feed. The scan skips blanks before the number,
// and the prompt takes a line only when nothing but blanks follows its number. A carriage return is
// no blank, though the decimal form passes over one between the characters it reads: before the
// number the form is chosen at it ("\r&HFF" is no radix number), and behind the number it makes
// the line no number ("5\r" is refused). The game's own editor read numbers so, and a value given
// on the command line must fare as the same line typed.
constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

struct ScanResult {
  double value = 0.0;      // rounded to single precision when that was asked for; every zero is +0
  std::size_t end = 0;     // index just behind the last character taken
  std::uint8_t error = 0;  // 0, or the error number: 6 Overflow, 13 Type mismatch
};

// Never throws; a failure is reported in ScanResult::error, with the value 0. Blanks (and, inside
// the decimal form, carriage returns) are skipped, not taken, so `end` stops behind the last sign,
// digit, point, exponent part or suffix (0 when nothing was taken). A double-precision overflow
// fails before a suffix is looked at; a failing suffix and a single-precision overflow leave `end`
// behind the suffix. A radix number that no 32-bit pattern holds (below -2^31 or above 2^32 - 1)
// is an overflow, or a type mismatch with a "%" or "&" behind it.
ScanResult scan_number(std::string_view text, Precision precision);

}  // namespace console
