#pragma once
// An independent model of the number scan, written from its rules, for the scan's tests and its fuzz
// target to compare with. It works on the text as a reader does: character by character, with its
// own digit keeping and its own exponent arithmetic; the decimal value comes from the C library's
// correctly rounded strtod of the kept digits.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/number_scan.hpp"

namespace testing_support {

struct ReferenceScan {
  bool radix = false;
  // +0 after a failure, and for a zero whatever its sign.
  double value = 0.0;
  std::uint8_t error = 0;
  // Just behind the last character taken; blanks that the decimal form skipped are not taken. A
  // decimal number that overflows double precision fails before its suffix is looked at.
  std::size_t end = 0;
};

ReferenceScan reference_scan(std::string_view text, console::Precision precision);

}  // namespace testing_support
