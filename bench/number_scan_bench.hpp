#pragma once
// The number scan's figures: its time per call on typed lines against strtod on the same texts,
// and its agreement with a correctly rounded reference on generated decimal numbers.

#include <cstddef>
#include <string>
#include <vector>

#include "bench/statistics.hpp"

namespace bench {

struct ScanTimes {
  Spread scan_ns;    // per call, over the repetitions
  Spread strtod_ns;  // per call, the same texts
  std::size_t texts = 0;
};

// Google Benchmark, in this process, its own output kept quiet.
ScanTimes time_number_scan(int repetitions);

struct Agreement {
  std::size_t inputs = 0;
  std::size_t double_agree = 0;
  std::size_t single_agree = 0;
  std::size_t overflows = 0;            // inputs whose double value overflows (both sides must say so)
  std::size_t ties = 0;                 // inputs that lie exactly halfway between two doubles or two floats
  std::vector<std::string> mismatches;  // the first few, for the report
};

Agreement check_number_scan(std::size_t inputs, unsigned seed);

}  // namespace bench
