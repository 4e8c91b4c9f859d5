// The number scan on arbitrary bytes, in both precisions: it never crashes, never reads outside the
// text, and gives the value and the error that its rules give, as an independent model of them
// computes (the decimal value correctly rounded from the 18 kept digits).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "console/number_scan.hpp"
#include "fuzz/support/finding.hpp"
#include "tests/support/number_scan_reference.hpp"

namespace {

const char* name_of(console::Precision precision) {
  return precision == console::Precision::single ? "single" : "double";
}

void report(std::string_view text, console::Precision precision, const console::ScanResult& got,
            const testing_support::ReferenceScan& want) {
  std::fprintf(stderr, "text (%zu bytes):", text.size());
  for (unsigned char c : text) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\nprecision %s\n", name_of(precision));
  std::fprintf(stderr, "scan:      value %.17g error %u end %zu\n", got.value, got.error, got.end);
  std::fprintf(stderr, "reference: value %.17g error %u end %zu\n", want.value, want.error, want.end);
}

void check(std::string_view text, console::Precision precision) {
  const console::ScanResult got = console::scan_number(text, precision);
  const testing_support::ReferenceScan want = testing_support::reference_scan(text, precision);
  const auto fail = [&](const char* what) {
    report(text, precision, got, want);
    fuzzing::finding(what);
  };

  if (got.error != 0 && got.error != 6 && got.error != 13) fail("an error number other than 6 and 13");
  if (got.end > text.size()) fail("the end lies behind the text");
  if (got.error != want.error) fail("the error differs from the rules");
  if (got.error != 0) return;
  if (std::isnan(got.value) || got.value != want.value) fail("the value differs from the rules");
  if (got.value == 0 && std::signbit(got.value)) fail("a zero of negative sign");
  // Blanks are skipped, not taken: the end stands just behind the last character taken.
  if (got.end != want.end) fail("the end is not just behind the number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text, console::Precision::single);
  check(text, console::Precision::double_);
  return 0;
}
