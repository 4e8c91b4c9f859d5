#include "console/line_number.hpp"

#include "console/number_scan.hpp"

namespace console {

namespace {

// Behind the number only blanks may follow; a carriage return there makes the line no number, even
// though the decimal form skips one between the characters of a number.
bool only_blanks_from(std::string_view line, std::size_t start) {
  for (std::size_t i = start; i < line.size(); ++i) {
    if (!is_blank(line[i])) return false;
  }
  return true;
}

}  // namespace

LineNumber number_of_line(std::string_view line) {
  const ScanResult scan = scan_number(line, Precision::single);
  if (scan.error != 0) return LineNumber{std::nullopt, scan.error};
  if (!only_blanks_from(line, scan.end)) return LineNumber{};
  return LineNumber{static_cast<float>(scan.value), 0};
}

}  // namespace console
