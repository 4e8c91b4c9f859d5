#include "bench/number_scan_bench.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include "bench/quiet_reporter.hpp"
#include "console/number_scan.hpp"
#include "tests/support/number_scan_reference.hpp"

namespace bench {

namespace {

// Lines as a user types them at the editor's prompts: small whole numbers mostly, some decimals,
// an exponent, the radix form, blanks, and a few that are refused.
const std::vector<std::string>& typed_lines() {
  static const std::vector<std::string> lines{
      "3",     "17",    "255",  "0",    "",     "5",      "2",        "1",     "128", "2.5",
      "4.51",  "254.5", "-0.4", "1e2",  "&HFF", " 1 7 ",  "16777217", "3E38",  "5%",  "1.5",
      "12abc", "0.99",  "42",   "1E39", "200",  "99.999", ".5",       "&O777", "-1",  "7",
  };
  return lines;
}

void scan_the_lines(benchmark::State& state) {
  const auto& lines = typed_lines();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      const console::ScanResult result = console::scan_number(line, console::Precision::single);
      benchmark::DoNotOptimize(result);
    }
  }
}

void strtod_the_lines(benchmark::State& state) {
  const auto& lines = typed_lines();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      char* end = nullptr;
      const double value = std::strtod(line.c_str(), &end);
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(end);
    }
  }
}

}  // namespace

ScanTimes time_number_scan(int repetitions) {
  benchmark::RegisterBenchmark("scan_number", scan_the_lines)
      ->Repetitions(repetitions)
      ->MinTime(0.1)
      ->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("strtod", strtod_the_lines)
      ->Repetitions(repetitions)
      ->MinTime(0.1)
      ->Unit(benchmark::kNanosecond);
  QuietReporter reporter = run_registered_benchmarks();

  ScanTimes times;
  times.texts = typed_lines().size();
  const double per = static_cast<double>(times.texts);
  auto per_call = [per](std::vector<double> samples) {
    for (double& s : samples) s /= per;
    return spread_of(samples);
  };
  times.scan_ns = per_call(reporter.times["scan_number"]);
  times.strtod_ns = per_call(reporter.times["strtod"]);
  return times;
}

namespace {

// The reference is the tests' model of the scan (tests/support/number_scan_reference): the decimal
// value of the text as the editor reads it, its significant digits cut after the 18th, rounded once
// to the nearest double by the C library (glibc's strtod rounds correctly in every case, with as
// many digits as it takes), then once more to the nearest float for single precision.
using testing_support::reference_scan;
using testing_support::ReferenceScan;

constexpr std::uint8_t overflow = 6;

// A decimal text from random parts: a sign, 1 to 30 digits with or without a point, an exponent,
// now and then blanks inside. The exponents reach past both ends of the double range.
std::string random_decimal(std::mt19937_64& random) {
  auto below = [&random](std::uint64_t n) { return random() % n; };
  std::string text;
  const auto sign = below(4);
  if (sign == 0) text += "-";
  if (sign == 1) text += "+";
  const std::size_t count = 1 + (below(3) == 0 ? below(30) : below(19));
  std::string digits;
  for (std::size_t d = 0; d < count; ++d) digits.push_back(static_cast<char>('0' + below(10)));
  if (below(8) == 0) digits.insert(0, std::string(1 + below(6), '0'));
  const auto point = below(3);
  if (point == 0) {
    digits.insert(below(digits.size() + 1), ".");
  } else if (point == 1) {
    digits.insert(0, ".");
  }
  text += digits;
  if (below(3) != 0) {
    text.push_back("EeDd"[below(4)]);
    const auto exponent_sign = below(3);
    if (exponent_sign == 0) text.push_back('-');
    if (exponent_sign == 1) text.push_back('+');
    const auto size = below(10);
    const std::uint64_t exponent = size < 4   ? below(30)
                                   : size < 8 ? below(330)
                                   : size < 9 ? 300 + below(40)
                                              : below(40000);
    text += std::to_string(exponent);
  }
  if (below(20) == 0) {
    // A blank inside the number, never at its end: the scan does not take a trailing blank.
    text.insert(below(text.size()), " ");
  }
  return text;
}

// Numbers exactly halfway between two doubles, and one unit above and below: the whole numbers
// from 2^53 to 2^59 whose last bit no double keeps.
std::string double_tie(std::mt19937_64& random) {
  const int k = 1 + static_cast<int>(random() % 6);  // doubles from 2^(52+k) lie 2^k apart
  const std::uint64_t low = std::uint64_t{1} << (52 + k);
  const std::uint64_t base = low + ((random() % low) & ~((std::uint64_t{1} << k) - 1));
  const std::uint64_t tie = base + (std::uint64_t{1} << (k - 1));
  const int nudge = static_cast<int>(random() % 3) - 1;
  return std::to_string(tie + static_cast<std::uint64_t>(nudge));
}

// The same for single precision, from 2^24 to 2^30, some written with a point and an exponent.
std::string single_tie(std::mt19937_64& random) {
  const int k = 1 + static_cast<int>(random() % 6);
  const std::uint64_t low = std::uint64_t{1} << (23 + k);
  const std::uint64_t base = low + ((random() % low) & ~((std::uint64_t{1} << k) - 1));
  const std::uint64_t tie = base + (std::uint64_t{1} << (k - 1));
  std::string text = std::to_string(tie);
  if (random() % 2 == 0)
    text = text.substr(0, 1) + "." + text.substr(1) + "E" + std::to_string(text.size() - 1);
  return text;
}

// The exact decimal of a point halfway between two neighbouring doubles, to 40 digits: the scan
// keeps 18 of them, so these lie just off a tie after the cut, where a wrong rounding shows.
std::string near_tie(std::mt19937_64& random) {
  double x = 0;
  do {
    const std::uint64_t bits = random() & 0x7FEF'FFFF'FFFF'FFFFull;
    std::memcpy(&x, &bits, sizeof x);
  } while (!std::isfinite(x) || x == 0);
  const long double midpoint = (static_cast<long double>(x) + std::nextafter(x, INFINITY)) / 2;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.39Le", midpoint);
  return buffer;
}

bool same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string describe(const std::string& text, const char* precision, const console::ScanResult& got,
                     const ReferenceScan& want) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%s \"%s\": scan %.17g (error %d), reference %.17g%s", precision,
                text.c_str(), got.value, got.error, want.value, want.error == overflow ? " (overflow)" : "");
  return buffer;
}

// Whether the scan of the whole text gives the reference's value and error.
bool agrees(const std::string& text, const console::ScanResult& got, const ReferenceScan& want) {
  return got.end == text.size() && got.error == want.error && same(got.value, want.value);
}

}  // namespace

Agreement check_number_scan(std::size_t inputs, unsigned seed) {
  Agreement agreement;
  std::mt19937_64 random(seed);
  for (std::size_t n = 0; n < inputs; ++n) {
    std::string text;
    const auto kind = random() % 20;
    if (kind == 0) {
      text = double_tie(random);
      ++agreement.ties;
    } else if (kind == 1) {
      text = single_tie(random);
      ++agreement.ties;
    } else if (kind == 2) {
      text = near_tie(random);
    } else {
      text = random_decimal(random);
    }
    ++agreement.inputs;
    const ReferenceScan want = reference_scan(text, console::Precision::double_);
    agreement.overflows += want.error == overflow;
    const console::ScanResult got_double = console::scan_number(text, console::Precision::double_);
    const bool double_ok = agrees(text, got_double, want);
    agreement.double_agree += double_ok;

    const ReferenceScan want_single = reference_scan(text, console::Precision::single);
    const console::ScanResult got_single = console::scan_number(text, console::Precision::single);
    const bool single_ok = agrees(text, got_single, want_single);
    agreement.single_agree += single_ok;

    if (agreement.mismatches.size() < 5) {
      if (!double_ok) agreement.mismatches.push_back(describe(text, "double", got_double, want));
      if (!single_ok) agreement.mismatches.push_back(describe(text, "single", got_single, want_single));
    }
  }
  return agreement;
}

}  // namespace bench
