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
std::optional<std::string> string_at(std::string_view table, std::int32_t offset, bool& ok) {
  if (offset < 0) return std::nullopt;
  const auto start = static_cast<std::size_t>(offset);
  const std::size_t end = start < table.size() ? table.find('\0', start) : std::string_view::npos;
  if (end == std::string_view::npos) {
    ok = false;
    return std::nullopt;
  }
  return std::string(table.substr(start, end - start));
}

std::optional<std::int32_t> present(std::int32_t number) {
  if (number < 0) return std::nullopt;  // -1 absent, -2 cancelled
  return number;
}

// The extended capabilities behind the standard ones, when there are any.
bool read_extended(Reader& in, std::size_t number_width, TerminfoEntry& entry) {
  in.align();
  if (in.at_end()) return !in.failed();
  const std::size_t boolean_count = in.count();
  const std::size_t number_count = in.count();
  const std::size_t string_count = in.count();
  in.count();  // the items of the table (values and names): known from the counts above
  const std::size_t table_size = in.count();
  if (in.failed()) return false;

  std::vector<bool> booleans;
  for (std::size_t i = 0; i < boolean_count; ++i) booleans.push_back(in.take(1) == std::string_view("\1", 1));
  in.align();
  std::vector<std::int32_t> numbers;
  for (std::size_t i = 0; i < number_count; ++i) numbers.push_back(in.number(number_width));
  std::vector<std::int32_t> value_offsets;
  for (std::size_t i = 0; i < string_count; ++i) value_offsets.push_back(in.number(2));
  std::vector<std::int32_t> name_offsets;
  for (std::size_t i = 0; i < boolean_count + number_count + string_count; ++i)
    name_offsets.push_back(in.number(2));
  const std::string_view table = in.take(table_size);
  if (in.failed()) return false;

  bool ok = true;
  std::vector<std::optional<std::string>> values;
  // The names follow the values in the table; their offsets count from the end of the values.
  std::size_t names_start = 0;
  for (std::int32_t offset : value_offsets) {
    values.push_back(string_at(table, offset, ok));
    if (values.back())
      names_start = std::max(names_start, static_cast<std::size_t>(offset) + values.back()->size() + 1);
  }
  const std::string_view names = names_start <= table.size() ? table.substr(names_start) : std::string_view{};
  std::size_t index = 0;
  auto name = [&]() -> std::optional<std::string> { return string_at(names, name_offsets[index++], ok); };
  for (bool value : booleans) {
    if (auto n = name(); n && value) entry.extended[*n] = true;
  }
  for (std::int32_t value : numbers) {
    if (auto n = name(); n && value >= 0) entry.extended[*n] = value;
  }
  for (const auto& value : values) {
    if (auto n = name(); n && value) entry.extended[*n] = *value;
  }
  return ok;
}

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
  Reader in(bytes);
  const std::int32_t magic = in.number(2);
  if (in.failed() || (magic != legacy_magic && magic != wide_numbers_magic)) return std::nullopt;
  const std::size_t number_width = magic == legacy_magic ? 2 : 4;
  const std::size_t names_size = in.count();
  const std::size_t boolean_count = in.count();
  const std::size_t number_count = in.count();
  const std::size_t string_count = in.count();
  const std::size_t table_size = in.count();

  TerminfoEntry entry;
  const std::string_view names = in.take(names_size);
  entry.names = std::string(names.substr(0, names.find('\0')));
  for (std::size_t i = 0; i < boolean_count; ++i)
    entry.booleans.push_back(in.take(1) == std::string_view("\1", 1));
  in.align();
  for (std::size_t i = 0; i < number_count; ++i) entry.numbers.push_back(present(in.number(number_width)));
  std::vector<std::int32_t> offsets;
  for (std::size_t i = 0; i < string_count; ++i) offsets.push_back(in.number(2));
  const std::string_view table = in.take(table_size);
  if (in.failed()) return std::nullopt;

  bool ok = true;
  for (std::int32_t offset : offsets) entry.strings.push_back(string_at(table, offset, ok));
  if (!ok || !read_extended(in, number_width, entry)) return std::nullopt;
  return entry;
}

}  // namespace host
