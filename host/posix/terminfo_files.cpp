#include "host/posix/terminfo_files.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace host {

namespace {

// The system's directories, where $TERMINFO_DIRS leaves an empty entry and after the rest.
const std::vector<std::filesystem::path>& system_directories() {
  static const std::vector<std::filesystem::path> directories{"/etc/terminfo", "/lib/terminfo",
                                                              "/usr/share/terminfo"};
  return directories;
}

// Compiled entries are a few kilobytes; a larger file is no entry and is not read whole.
constexpr std::streamsize largest_entry = 64 * 1024;

std::optional<std::string> read_small_file(const std::filesystem::path& path) {
  // Only a regular file: opening a pipe or a device of that name could wait for ever.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(largest_entry) + 1, '\0');
  in.read(bytes.data(), largest_entry + 1);
  const std::streamsize got = in.gcount();
  if (got <= 0 || got > largest_entry) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

bool plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

std::vector<std::filesystem::path> terminfo_directories(const EnvironmentLookup& environment) {
  std::vector<std::filesystem::path> directories;
  auto add = [&](const std::filesystem::path& directory) {
    if (!directory.empty()) directories.push_back(directory);
  };
  if (const char* terminfo = environment("TERMINFO"); terminfo && *terminfo) add(terminfo);
  if (const char* home = environment("HOME"); home && *home) add(std::filesystem::path(home) / ".terminfo");
  bool system_named = false;
  if (const char* dirs = environment("TERMINFO_DIRS"); dirs && *dirs) {
    const std::string_view list(dirs);
    std::size_t start = 0;
    while (start <= list.size()) {
      const std::size_t end = std::min(list.find(':', start), list.size());
      const std::string_view entry = list.substr(start, end - start);
      if (entry.empty()) {
        for (const auto& directory : system_directories()) add(directory);
        system_named = true;
      } else {
        add(std::filesystem::path(entry));
      }
      start = end + 1;
    }
  }
  if (!system_named) {
    for (const auto& directory : system_directories()) add(directory);
  }
  return directories;
}

std::optional<TerminfoEntry> find_terminfo(std::string_view name,
                                           const std::vector<std::filesystem::path>& directories) {
  if (!plain_name(name)) return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(static_cast<unsigned char>(name[0])));
  for (const auto& directory : directories) {
    for (const std::string_view folder : {std::string_view(name.data(), 1), std::string_view(hex, 2)}) {
      const auto bytes = read_small_file(directory / std::string(folder) / std::string(name));
      if (!bytes) continue;
      // A file that is no entry is passed over, as a later directory may hold a good one.
      if (auto entry = parse_terminfo(*bytes)) return entry;
    }
  }
  return std::nullopt;
}

}  // namespace host
