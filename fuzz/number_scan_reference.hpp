#pragma once
// An independent model of the number scan, written from its rules, for the fuzz target to compare
// with. It works on the text as a reader does: character by character, with its own digit keeping
// and its own exponent arithmetic; the decimal value comes from the C library's correctly rounded
// strtod of the kept digits.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/number_scan.hpp"

namespace fuzzing {

struct ReferenceScan {
  bool radix = false;
  // False only where the rules leave the value open: a radix number whose digits pass 32 bits and
  // that no suffix refuses.
  bool value_defined = true;
  double value = 0.0;
  std::uint8_t error = 0;
  // Just behind the last character taken; blanks that the decimal form skipped are not taken.
  std::size_t end = 0;
};

ReferenceScan reference_scan(std::string_view text, console::Precision precision);

}  // namespace fuzzing
