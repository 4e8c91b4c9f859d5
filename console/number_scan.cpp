#include "console/number_scan.hpp"

#include <charconv>
#include <string>

namespace console {

// Placeholder: decimal digits only, until the full scan lands.
ScanResult scan_number(std::string_view text, Precision) {
  ScanResult result;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  std::size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i > start) std::from_chars(text.data() + start, text.data() + i, result.value);
  if (i < text.size() && text[i] == '%') { result.error = 13; ++i; }
  result.end = i;
  return result;
}

}  // namespace console
