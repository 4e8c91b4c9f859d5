#pragma once
// The number scan: the value at the start of a text, in the decimal or the radix form.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

enum class Precision : std::uint8_t { single, double_ };

struct ScanResult {
  double value = 0.0;      // rounded to single precision when that was asked for; every zero is +0
  std::size_t end = 0;     // index just behind the last character taken
  std::uint8_t error = 0;  // 0, or the error number: 6 Overflow, 13 Type mismatch
};

// Never throws; a failure is reported in ScanResult::error, with the value 0. Blanks are skipped,
// not taken, so `end` stops behind the last sign, digit, point, exponent part or suffix (0 when
// nothing was taken). A double-precision overflow fails before a suffix is looked at; a failing
// suffix and a single-precision overflow leave `end` behind the suffix.
ScanResult scan_number(std::string_view text, Precision precision);

}  // namespace console
