#include "host/terminal/terminfo_entry.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace host {

namespace {

// The magic numbers of the two formats: 16-bit numbers (octal 0432), 32-bit numbers (octal 01036).
constexpr int legacy_magic = 0432;
constexpr int wide_numbers_magic = 01036;

// The standard capabilities in the order of the compiled entry (term.h); only the booleans and
// numbers that are looked up by name are named.
constexpr std::array<std::string_view, 37> boolean_names{
    "bw",    "am",   "xsb", "xhp",   "xenl", "eo",   "gn",    "hc",   "km",   "hs",   "in",   "da",    "db",
    "mir",   "msgr", "os",  "eslok", "xt",   "hz",   "ul",    "xon",  "nxon", "mc5i", "chts", "nrrmc", "npc",
    "ndscr", "ccc",  "bce", "hls",   "xhpa", "crxm", "daisy", "xvpa", "sam",  "cpix", "lpix"};
// Reads the entry's bytes in order; any read past the end makes the reader fail for good.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool failed() const { return failed_; }
  std::size_t position() const { return position_; }
  bool at_end() const { return position_ >= bytes_.size(); }

  std::string_view take(std::size_t length) {
    if (failed_ || length > bytes_.size() - position_) {
      failed_ = true;
      return {};
    }
    const std::string_view part = bytes_.substr(position_, length);
    position_ += length;
    return part;
  }
  // A little-endian signed number of `width` bytes (2 or 4).
  std::int32_t number(std::size_t width) {
    const std::string_view part = take(width);
    if (failed_) return 0;
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(part[i]);
    if (width == 2) return static_cast<std::int16_t>(value);
    return static_cast<std::int32_t>(value);
  }
  // Counts and sizes are never negative.
  std::size_t count() {
    const std::int32_t value = number(2);
    if (value < 0) failed_ = true;
    return failed_ ? 0 : static_cast<std::size_t>(value);
  }
  // The tables after the booleans start on an even offset.
  void align() {
    if (position_ % 2 != 0) take(1);
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// A string of the table at `offset`, up to its NUL; std::nullopt when the offset says absent (-1)
// or cancelled (-2). A string that runs out of the table, or an offset outside it, fails `ok`.
std::optional<std::string_view> string_at(std::string_view table, std::int32_t offset, bool& ok) {
  if (offset < 0) return std::nullopt;
  const auto start = static_cast<std::size_t>(offset);
  const std::size_t end = start < table.size() ? table.find('\0', start) : std::string_view::npos;
  if (end == std::string_view::npos) {
    ok = false;
    return std::nullopt;
  }
  return table.substr(start, end - start);
}

std::optional<std::int32_t> present(std::int32_t number) {
  if (number < 0) return std::nullopt;  // -1 absent, -2 cancelled
  return number;
}

// The extended capabilities behind the standard ones, when there are any, handed to `visit` in the
// entry's order (the flags that are set, the numbers and the strings that are present); whether they
// are whole.
template <typename Visitor>
bool read_extended(Reader& in, std::size_t number_width, Visitor& visit) {
  in.align();
  if (in.at_end()) return !in.failed();
  const std::size_t boolean_count = in.count();
  const std::size_t number_count = in.count();
  const std::size_t string_count = in.count();
  in.count();  // the items of the table (values and names): known from the counts above
  const std::size_t table_size = in.count();
  if (in.failed()) return false;

  const std::string_view booleans = in.take(boolean_count);
  in.align();
  const std::string_view numbers = in.take(number_count * number_width);
  const std::string_view value_offsets = in.take(string_count * 2);
  const std::string_view name_offsets = in.take((boolean_count + number_count + string_count) * 2);
  const std::string_view table = in.take(table_size);
  if (in.failed()) return false;

  bool ok = true;
  // The names follow the values in the table; their offsets count from the end of the values.
  std::size_t names_start = 0;
  Reader values_in(value_offsets);
  for (std::size_t i = 0; i < string_count; ++i) {
    const std::int32_t offset = values_in.number(2);
    if (const auto value = string_at(table, offset, ok))
      names_start = std::max(names_start, static_cast<std::size_t>(offset) + value->size() + 1);
  }
  const std::string_view names = names_start <= table.size() ? table.substr(names_start) : std::string_view{};
  Reader names_in(name_offsets);
  auto name = [&]() { return string_at(names, names_in.number(2), ok); };
  for (const char value : booleans) {
    if (auto n = name(); n && value == '\1') visit.extended_flag(*n);
  }
  Reader numbers_in(numbers);
  for (std::size_t i = 0; i < number_count; ++i) {
    const std::int32_t value = numbers_in.number(number_width);
    if (auto n = name(); n && value >= 0) visit.extended_number(*n, value);
  }
  Reader values_again(value_offsets);
  for (std::size_t i = 0; i < string_count; ++i) {
    const auto value = string_at(table, values_again.number(2), ok);
    if (auto n = name(); n && value) visit.extended_string(*n, *value);
  }
  return ok;
}

// Reads a compiled entry, handing each part to `visit` as it comes: the names line, the standard
// booleans, numbers and strings in their order (the strings only to a visitor that keeps them),
// then the extended capabilities. Whether the bytes
// are a whole entry: when they are not, what was handed over counts for nothing.
template <typename Visitor>
bool read_entry(std::string_view bytes, Visitor& visit) {
  Reader in(bytes);
  const std::int32_t magic = in.number(2);
  if (in.failed() || (magic != legacy_magic && magic != wide_numbers_magic)) return false;
  const std::size_t number_width = magic == legacy_magic ? 2 : 4;
  const std::size_t names_size = in.count();
  const std::size_t boolean_count = in.count();
  const std::size_t number_count = in.count();
  const std::size_t string_count = in.count();
  const std::size_t table_size = in.count();

  const std::string_view names = in.take(names_size);
  const std::string_view booleans = in.take(boolean_count);
  in.align();
  const std::string_view numbers = in.take(number_count * number_width);
  const std::string_view offsets = in.take(string_count * 2);
  const std::string_view table = in.take(table_size);
  if (in.failed()) return false;

  visit.names(names.substr(0, names.find('\0')));
  for (const char value : booleans) visit.standard_boolean(value == '\1');
  Reader numbers_in(numbers);
  for (std::size_t i = 0; i < number_count; ++i)
    visit.standard_number(present(numbers_in.number(number_width)));
  bool ok = true;
  Reader offsets_in(offsets);
  if constexpr (Visitor::keeps_standard_strings) {
    for (std::size_t i = 0; i < string_count; ++i)
      visit.standard_string(string_at(table, offsets_in.number(2), ok));
  } else {
    // Whether each string is whole, without reading it: one is where a NUL follows its offset in
    // the table, that is where the offset is not past the table's last NUL.
    const std::size_t last_nul = table.rfind('\0');
    for (std::size_t i = 0; i < string_count; ++i) {
      const std::int32_t offset = offsets_in.number(2);
      if (offset >= 0 && (last_nul == std::string_view::npos || static_cast<std::size_t>(offset) > last_nul))
        ok = false;
    }
  }
  return ok && read_extended(in, number_width, visit);
}

// The whole entry, kept.
struct EntryBuilder {
  static constexpr bool keeps_standard_strings = true;
  TerminfoEntry entry;
  void names(std::string_view text) { entry.names = std::string(text); }
  void standard_boolean(bool value) { entry.booleans.push_back(value); }
  void standard_number(std::optional<std::int32_t> value) { entry.numbers.push_back(value); }
  void standard_string(std::optional<std::string_view> value) {
    entry.strings.push_back(value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
  }
  void extended_flag(std::string_view name) { entry.extended[std::string(name)] = true; }
  void extended_number(std::string_view name, std::int32_t value) {
    entry.extended[std::string(name)] = value;
  }
  void extended_string(std::string_view name, std::string_view value) {
    entry.extended[std::string(name)] = std::string(value);
  }
};

// Only the capabilities that the summary holds, as TerminfoEntry's flag() and has_extended() would
// find them: a later capability of the same name takes the place of an earlier one, so `Tc` is a
// flag only where its last form is one.
struct SummaryBuilder {
  static constexpr auto bce_index = static_cast<std::size_t>(
      std::find(boolean_names.begin(), boolean_names.end(), "bce") - boolean_names.begin());
  static constexpr bool keeps_standard_strings = false;
  TerminfoSummary summary;
  std::size_t booleans_seen = 0;
  void names(std::string_view) {}
  void standard_boolean(bool value) {
    if (booleans_seen++ == bce_index) summary.background_colour_erase = value;
  }
  void standard_number(std::optional<std::int32_t>) {}
  void extended(std::string_view name, bool flag) {
    if (name == "RGB") summary.rgb = true;
    if (name == "Tc") summary.tc_flag = flag;
    if (name == "BE") summary.bracketed_paste = true;
  }
  void extended_flag(std::string_view name) { extended(name, true); }
  void extended_number(std::string_view name, std::int32_t) { extended(name, false); }
  void extended_string(std::string_view name, std::string_view) { extended(name, false); }
};

}  // namespace

bool TerminfoEntry::flag(std::string_view name) const {
  const auto standard = std::find(boolean_names.begin(), boolean_names.end(), name);
  if (standard != boolean_names.end()) {
    const auto index = static_cast<std::size_t>(standard - boolean_names.begin());
    return index < booleans.size() && booleans[index];
  }
  const auto found = extended.find(name);
  return found != extended.end() && std::holds_alternative<bool>(found->second) &&
         std::get<bool>(found->second);
}

std::optional<TerminfoEntry> parse_terminfo(std::string_view bytes) {
  EntryBuilder builder;
  if (!read_entry(bytes, builder)) return std::nullopt;
  return std::move(builder.entry);
}

std::optional<TerminfoSummary> summarize_terminfo(std::string_view bytes) {
  SummaryBuilder builder;
  if (!read_entry(bytes, builder)) return std::nullopt;
  return builder.summary;
}

}  // namespace host
