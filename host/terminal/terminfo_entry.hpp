#pragma once
// A compiled terminfo entry, read from its bytes: what a terminal's description says it does,
// without a curses library. Both formats of the compiled entry are read: the legacy one, whose
// numbers are 16 bits wide, and the one whose numbers are 32 bits wide (for `colors#0x1000000`
// and the like), each with or without the extended capabilities that follow the standard ones
// (`RGB`, tmux's `Tc`, ...).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

struct TerminfoEntry {
  // The names line: the terminal's names, separated by '|', the last a description.
  std::string names;
  // The standard capabilities in their fixed order; absent and cancelled ones are false, or
  // std::nullopt.
  std::vector<bool> booleans;
  std::vector<std::optional<std::int32_t>> numbers;
  std::vector<std::optional<std::string>> strings;
  // The extended capabilities by name: a flag, a number or a string, as the entry gives them.
  using Extended = std::variant<bool, std::int32_t, std::string>;
  std::map<std::string, Extended, std::less<>> extended;

  // Whether the boolean capability `name` is set: a standard one (`bce`, `am`, ...) or an extended
  // one. A name that is neither is false.
  bool flag(std::string_view name) const;
  // Whether the entry has the extended capability `name` in any form.
  bool has_extended(std::string_view name) const { return extended.find(name) != extended.end(); }
};

// The entry in `bytes`, a compiled terminfo file; std::nullopt when they are not one (another
// magic number, a table that runs past the end, an offset outside the string table).
std::optional<TerminfoEntry> parse_terminfo(std::string_view bytes);

// What the program decides from an entry: bce, and the extended capabilities RGB (in any form), Tc
// (as a flag) and BE (in any form), as flag() and has_extended() of the parsed entry say them.
struct TerminfoSummary {
  bool background_colour_erase = false;
  bool rgb = false;
  bool tc_flag = false;
  bool bracketed_paste = false;
  friend bool operator==(const TerminfoSummary&, const TerminfoSummary&) = default;
};
// The summary of the entry in `bytes`, read as parse_terminfo reads them without keeping the rest:
// std::nullopt exactly where parse_terminfo gives none.
std::optional<TerminfoSummary> summarize_terminfo(std::string_view bytes);

}  // namespace host
