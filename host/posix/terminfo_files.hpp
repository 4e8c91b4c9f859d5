#pragma once
// Where a terminal's compiled terminfo entry lies, searched as curses libraries search it: $TERMINFO,
// ~/.terminfo, each directory of $TERMINFO_DIRS (an empty one standing for the system's), then
// /etc/terminfo, /lib/terminfo and /usr/share/terminfo. In each, the entry of "xterm" is x/xterm,
// or 78/xterm where the first letter is written in hexadecimal (macOS).

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "host/terminal/terminfo_entry.hpp"

namespace host {

// The directories to search, in order, given how the environment answers for a variable (nullptr
// for one that is not set).
using EnvironmentLookup = std::function<const char*(const char*)>;
std::vector<std::filesystem::path> terminfo_directories(const EnvironmentLookup& environment);

// The entry of terminal `name` from the first of `directories` that holds a readable one;
// std::nullopt when none does. A name that is not a plain file name (empty, with a slash, "." or
// "..") is never looked up: TERM comes from outside and must not lead the search elsewhere.
std::optional<TerminfoEntry> find_terminfo(std::string_view name,
                                           const std::vector<std::filesystem::path>& directories);
// The same search, keeping only what the program decides from the entry.
std::optional<TerminfoSummary> find_terminfo_summary(std::string_view name,
                                                     const std::vector<std::filesystem::path>& directories);

// The search itself: hands the bytes of each regular file of the name's in turn, in the order of
// the directories, to `take`, until it says that they were an entry; whether one was.
bool search_terminfo(std::string_view name, const std::vector<std::filesystem::path>& directories,
                     const std::function<bool(std::string_view)>& take);

}  // namespace host
