#include "host/posix/terminfo_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
constexpr off_t largest_entry = 64 * 1024;

// The bytes of a regular file of at most `largest_entry` bytes; std::nullopt for anything else.
// Only a regular file is opened: opening a pipe or a device of that name could wait for ever, or do
// what opening that device does. Its size says how much to read; one more byte tells a file that
// grew since.
std::optional<std::string> read_small_file(const char* path) {
  struct stat status {};
  if (::stat(path, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > largest_entry)
    return std::nullopt;
  const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t part = ::read(descriptor, bytes.data() + got, bytes.size() - got);
    if (part < 0 && errno == EINTR) continue;
    if (part <= 0) break;
    got += static_cast<std::size_t>(part);
    // A regular file reads short only at its end.
    if (got == static_cast<std::size_t>(status.st_size)) break;
  }
  ::close(descriptor);
  if (got == 0 || got != static_cast<std::size_t>(status.st_size)) return std::nullopt;
  bytes.resize(got);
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

bool search_terminfo(std::string_view name, const std::vector<std::filesystem::path>& directories,
                     const std::function<bool(std::string_view)>& take) {
  if (!plain_name(name)) return false;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(static_cast<unsigned char>(name[0])));
  std::string path;
  for (const auto& directory : directories) {
    for (const std::string_view folder : {std::string_view(name.data(), 1), std::string_view(hex, 2)}) {
      path.assign(directory.native());
      if (path.back() != '/') path += '/';
      path.append(folder);
      path += '/';
      path.append(name);
      const auto bytes = read_small_file(path.c_str());
      // A file that is no entry is passed over, as a later directory may hold a good one.
      if (bytes && take(*bytes)) return true;
    }
  }
  return false;
}

std::optional<TerminfoEntry> find_terminfo(std::string_view name,
                                           const std::vector<std::filesystem::path>& directories) {
  std::optional<TerminfoEntry> entry;
  search_terminfo(name, directories, [&entry](std::string_view bytes) {
    entry = parse_terminfo(bytes);
    return entry.has_value();
  });
  return entry;
}

std::optional<TerminfoSummary> find_terminfo_summary(std::string_view name,
                                                     const std::vector<std::filesystem::path>& directories) {
  std::optional<TerminfoSummary> summary;
  search_terminfo(name, directories, [&summary](std::string_view bytes) {
    summary = summarize_terminfo(bytes);
    return summary.has_value();
  });
  return summary;
}

}  // namespace host
