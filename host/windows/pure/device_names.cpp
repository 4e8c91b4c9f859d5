#include "host/windows/pure/device_names.hpp"

#include <array>

#include "console/text.hpp"

namespace host {

namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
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

// What follows "\\.\" names a file system's folder or file rather than a device: a drive's path
// ("C:\games"), a share's ("UNC\server\share") or a volume's ("Volume{...}\games").
bool names_path_in_device_namespace(std::string_view rest) {
  if (rest.size() >= 3 && is_letter(rest[0]) && rest[1] == ':' && is_separator(rest[2])) return true;
  if (rest.size() >= 4 && console::equal_ignoring_case(rest.substr(0, 3), "UNC") && is_separator(rest[3]))
    return true;
  constexpr std::string_view volume = "Volume{";
  if (rest.size() > volume.size() && console::equal_ignoring_case(rest.substr(0, volume.size()), volume)) {
    const std::size_t end = rest.find('}');
    return end != std::string_view::npos && end + 1 < rest.size() && is_separator(rest[end + 1]);
  }
  return false;
}

}  // namespace

bool names_windows_device(std::string_view name) {
  // "\\.\" opens the device namespace, where a name is a device unless it is a path to a folder or
  // a file ("\\.\C:\games"); "\\?\" only passes the rest on unparsed. Either names a device
  // then only when the rest does.
  if (name.size() >= 4 && is_separator(name[0]) && is_separator(name[1]) && is_separator(name[3]) &&
      (name[2] == '.' || name[2] == '?')) {
    const bool device_namespace = name[2] == '.';
    name.remove_prefix(4);
    if (device_namespace && !names_path_in_device_namespace(name)) return true;
  }
  // "NUL\" is the device as much as "NUL" is.
  while (name.size() > 1 && is_separator(name.back())) name.remove_suffix(1);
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
