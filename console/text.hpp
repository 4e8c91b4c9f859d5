#pragma once
// The text type shared by every layer of the console, and the comparison of names without regard
// to letter case.

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// A counted string of code page 437 bytes; compared byte by byte.
using Text = std::string;

// Whether two names are the same but for the case of the letters A to Z, as the PC's file names and
// the words of the command line are compared; other bytes must be equal.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  constexpr auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace console
