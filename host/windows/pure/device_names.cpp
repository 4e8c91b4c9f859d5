#include "host/windows/pure/device_names.hpp"

#include <array>

#include "console/text.hpp"

namespace host {

namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

bool reserved_word(std::string_view word) {
  static constexpr std::array<std::string_view, 6> plain{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view reserved : plain) {
    if (console::equal_ignoring_case(word, reserved)) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9; COM0 and LPT0 are ordinary names.
  const std::string_view stem = word.substr(0, 3);
  return word.size() == 4 &&
         (console::equal_ignoring_case(stem, "COM") || console::equal_ignoring_case(stem, "LPT")) &&
         word[3] >= '1' && word[3] <= '9';
}

}  // namespace

bool names_windows_device(std::string_view name) {
  // "\\.\" opens the device namespace, where every name is a device; "\\?\" only passes the rest
  // on unparsed, so it names a device only when the rest does.
  if (name.size() >= 4 && is_separator(name[0]) && is_separator(name[1]) && is_separator(name[3])) {
    if (name[2] == '.') return true;
    if (name[2] == '?') name.remove_prefix(4);
  }
  std::size_t start = name.size();
  while (start > 0 && !is_separator(name[start - 1])) --start;
  std::string_view last = name.substr(start);
  // "C:nul" is the device too: a drive's letter and colon before the last part.
  if (start == 0 && last.size() >= 2 && last[1] == ':') last.remove_prefix(2);
  // The extension is not part of a device's name ("NUL.txt"), nor the blanks or a colon behind it.
  last = last.substr(0, last.find('.'));
  while (!last.empty() && (last.back() == ' ' || last.back() == ':')) last.remove_suffix(1);
  return reserved_word(last);
}

}  // namespace host
