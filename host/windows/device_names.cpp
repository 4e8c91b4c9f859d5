#include "host/windows/device_names.hpp"

#include <array>
#include <string>

namespace host {

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

bool reserved_word(std::string_view word) {
  static constexpr std::array<std::string_view, 6> plain{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  const std::string spelled = upper(word);
  for (std::string_view reserved : plain) {
    if (spelled == reserved) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9; COM0 and LPT0 are ordinary names.
  return spelled.size() == 4 && (spelled.starts_with("COM") || spelled.starts_with("LPT")) &&
         spelled[3] >= '1' && spelled[3] <= '9';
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
