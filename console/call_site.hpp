#pragma once
// Where in the editor an operation was called: the two numbers of the fatal report's address.

#include <cstdint>
#include <string_view>

namespace console {

struct CallSite {
  std::uint16_t module = 0;  // a fixed number per source file of the editor
  std::uint16_t line = 0;    // the source line of the call

  // Taken as a default argument, so that it names the caller's file and line.
  static constexpr CallSite here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return CallSite{module_of(file), static_cast<std::uint16_t>(line)};
  }

  // The module number: a hash of the file's own name, so that it stays the same wherever the
  // tree is built and whatever else changes in the file.
  static constexpr std::uint16_t module_of(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::uint32_t hash = 2166136261u;
    for (char ch : name) hash = (hash ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
  }
};

}  // namespace console
