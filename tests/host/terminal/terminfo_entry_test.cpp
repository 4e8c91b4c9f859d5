// Compiled terminfo entries read from their bytes: entries made here byte by byte in both formats,
// with and without extended capabilities, and bytes that are no entry (cut short anywhere, another
// magic number, an offset outside the string table). The real entries of this machine are read in
// tests/host/posix/terminfo_files_test.cpp.

#include "host/terminal/terminfo_entry.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {
namespace {

// A compiled entry, assembled as tic writes one.
struct EntryBytes {
  // Chooses between the two formats. True writes 32-bit numbers, standard and extended alike,
  // under a magic number of their own; string offsets stay 16 bits wide in both formats.
  bool wide_numbers = false;
  std::string names = "test|a terminal made up for a test";
  std::vector<bool> booleans;
  std::vector<int> numbers;          // -1 absent
  std::vector<std::string> strings;  // "" stands for absent
  bool extended = false;
  std::vector<std::pair<std::string, bool>> extended_booleans;
  std::vector<std::pair<std::string, int>> extended_numbers;
  std::vector<std::pair<std::string, std::string>> extended_strings;

  // Low byte first, whatever the machine's own order: 256 gives 00 01. A value of -1 gives FF FF,
  // the mark of an absent number or string.
  static void put16(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
  }
  // The high half follows the low one, so 0x1000000 is written 00 00 00 01. A negative value gets
  // a high half of all ones, which keeps -1 equal to -1 when the four bytes are read as one
  // number.
  void put_number(std::string& out, int value) const {
    put16(out, value);
    if (wide_numbers) put16(out, value < 0 ? -1 : value >> 16);
  }
  // Numbers start at an even position counted from the entry's first byte. The size of `out` gives
  // that position only because `out` holds the entry from its beginning.
  static void align(std::string& out) {
    if (out.size() % 2 != 0) out.push_back('\0');
  }

  // Builds the string table first, because the header states its size before its contents. The
  // sections carry no tags: a reader finds each one by adding up the counts before it, so moving a
  // step here shifts what comes after it.
  std::string bytes() const {
    std::string table;
    std::vector<int> offsets;
    for (const std::string& text : strings) {
      if (text.empty()) {
        offsets.push_back(-1);
        continue;
      }
      // Taken before the text is appended, so it is where the string begins. The strings of
      // with_bce_and_colours get the offsets 0, -1 and 4 in a table of 6 bytes.
      offsets.push_back(static_cast<int>(table.size()));
      table += text;
      table.push_back('\0');
    }
    std::string out;
    put16(out, wide_numbers ? 01036 : 0432);
    put16(out, static_cast<int>(names.size() + 1));
    put16(out, static_cast<int>(booleans.size()));
    put16(out, static_cast<int>(numbers.size()));
    put16(out, static_cast<int>(strings.size()));
    put16(out, static_cast<int>(table.size()));
    out += names;
    out.push_back('\0');
    for (bool flag : booleans) out.push_back(flag ? '\1' : '\0');
    align(out);
    for (int number : numbers) put_number(out, number);
    for (int offset : offsets) put16(out, offset);
    out += table;
    if (!extended) return out;

    align(out);
    std::string values, names_table;
    std::vector<int> value_offsets, name_offsets;
    for (const auto& [name, value] : extended_strings) {
      value_offsets.push_back(static_cast<int>(values.size()));
      values += value;
      values.push_back('\0');
    }
    auto add_name = [&](const std::string& name) {
      name_offsets.push_back(static_cast<int>(names_table.size()));
      names_table += name;
      names_table.push_back('\0');
    };
    // A name is tied to its value by position alone, so the names go in the order of the values:
    // booleans, numbers, strings. Their offsets count from the first name, not from the string
    // values written before them.
    for (const auto& entry : extended_booleans) add_name(entry.first);
    for (const auto& entry : extended_numbers) add_name(entry.first);
    for (const auto& entry : extended_strings) add_name(entry.first);
    put16(out, static_cast<int>(extended_booleans.size()));
    put16(out, static_cast<int>(extended_numbers.size()));
    put16(out, static_cast<int>(extended_strings.size()));
    put16(out, static_cast<int>(value_offsets.size() + name_offsets.size()));
    put16(out, static_cast<int>(values.size() + names_table.size()));
    for (const auto& entry : extended_booleans) out.push_back(entry.second ? '\1' : '\0');
    align(out);
    for (const auto& entry : extended_numbers) put_number(out, entry.second);
    for (int offset : value_offsets) put16(out, offset);
    for (int offset : name_offsets) put16(out, offset);
    out += values;
    out += names_table;
    return out;
  }
};

// bce is the 29th boolean, colors the 14th number.
EntryBytes with_bce_and_colours(int colours) {
  EntryBytes entry;
  // The booleans end at bce and the numbers at colors, which makes 29 and 14 of them.
  // AStringOutsideItsTableIsNoEntry works out a byte position from these counts and has to change
  // with them.
  entry.booleans.assign(29, false);
  entry.booleans[1] = true;   // am
  entry.booleans[28] = true;  // bce
  entry.numbers = {80, 8, 24, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, colours};
  entry.strings = {"\x1b[Z", "", "\a"};
  return entry;
}

TEST(TerminfoEntry, ReadsTheLegacyFormat) {
  const auto entry = parse_terminfo(with_bce_and_colours(256).bytes());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->names, "test|a terminal made up for a test");
  EXPECT_TRUE(entry->flag("bce"));
  EXPECT_TRUE(entry->flag("am"));
  EXPECT_FALSE(entry->flag("xenl"));
  EXPECT_FALSE(entry->flag("ccc")) << "a boolean the entry stops before";
  // The standard numbers in their fixed order: cols, it, lines, lm, ... colors (the 14th).
  ASSERT_EQ(entry->numbers.size(), 14U) << "none past the entry's last";
  EXPECT_EQ(entry->numbers[13], 256) << "colors";
  EXPECT_EQ(entry->numbers[0], 80) << "cols";
  EXPECT_EQ(entry->numbers[3], std::nullopt) << "lm, absent";
  ASSERT_EQ(entry->strings.size(), 3U);
  EXPECT_EQ(entry->strings[0], "\x1b[Z");
  EXPECT_EQ(entry->strings[1], std::nullopt);
  EXPECT_EQ(entry->strings[2], "\a");
  EXPECT_TRUE(entry->extended.empty());
}

TEST(TerminfoEntry, ReadsTheFormatWithWideNumbers) {
  // Too large for 16 bits, and its low half is zero: a reader that took only the first two bytes
  // would get 0.
  EntryBytes bytes = with_bce_and_colours(0x1000000);
  bytes.wide_numbers = true;
  const auto entry = parse_terminfo(bytes.bytes());
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->numbers.size(), 14U);
  EXPECT_EQ(entry->numbers[13], 0x1000000) << "colors";
  EXPECT_EQ(entry->numbers[2], 24) << "lines";
  EXPECT_TRUE(entry->flag("bce"));
}

TEST(TerminfoEntry, ReadsExtendedCapabilitiesInBothFormats) {
  for (bool wide : {false, true}) {
    EntryBytes bytes = with_bce_and_colours(256);
    bytes.wide_numbers = wide;
    bytes.extended = true;
    // Three booleans end at an odd position (116 + 10 + 3 = 129 with 16-bit numbers), so the pad
    // before the extended numbers is needed here as well.
    bytes.extended_booleans = {{"AX", true}, {"Tc", true}, {"XT", false}};
    bytes.extended_numbers = {{"U8", 1}, {"RGB", 8}};
    bytes.extended_strings = {{"Cs", "\x1b]12;%p1%s\a"}, {"Cr", "\x1b]112\a"}};
    const auto entry = parse_terminfo(bytes.bytes());
    ASSERT_TRUE(entry) << "wide numbers: " << wide;
    EXPECT_TRUE(entry->flag("Tc"));
    EXPECT_TRUE(entry->flag("AX"));
    EXPECT_FALSE(entry->flag("XT")) << "an extended boolean that is off";
    EXPECT_TRUE(entry->has_extended("RGB"));
    EXPECT_FALSE(entry->flag("RGB")) << "RGB given as a number is no flag";
    EXPECT_EQ(std::get<std::int32_t>(entry->extended.at("RGB")), 8);
    EXPECT_EQ(std::get<std::int32_t>(entry->extended.at("U8")), 1);
    ASSERT_TRUE(entry->has_extended("Cr"));
    EXPECT_EQ(std::get<std::string>(entry->extended.at("Cr")), "\x1b]112\a");
    EXPECT_EQ(std::get<std::string>(entry->extended.at("Cs")), "\x1b]12;%p1%s\a");
    EXPECT_TRUE(entry->flag("bce"));
  }
}

TEST(TerminfoEntry, BytesCutShortAnywhereAreNoEntry) {
  EntryBytes bytes = with_bce_and_colours(256);
  bytes.extended = true;
  bytes.extended_booleans = {{"Tc", true}};
  bytes.extended_strings = {{"Cr", "\x1b]112\a"}};
  const std::string whole = bytes.bytes();
  ASSERT_TRUE(parse_terminfo(whole));
  // Where the standard part ends, the entry is whole without its extended capabilities; every
  // other cut leaves a table unfinished.
  const std::size_t standard_end = with_bce_and_colours(256).bytes().size();
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const auto entry = parse_terminfo(whole.substr(0, length));
    EXPECT_EQ(summarize_terminfo(whole.substr(0, length)).has_value(), entry.has_value())
        << "cut at " << length;
    if (length == standard_end || (length == standard_end + 1 && standard_end % 2 != 0)) {
      EXPECT_TRUE(entry) << "cut at " << length << ", the end of the standard part";
    } else {
      EXPECT_FALSE(entry) << "cut at " << length << " of " << whole.size();
    }
  }
}

TEST(TerminfoEntry, AnotherMagicNumberIsNoEntry) {
  std::string bytes = with_bce_and_colours(256).bytes();
  for (int magic : {0, 0433, 0x1A01, 01037}) {
    bytes[0] = static_cast<char>(magic & 0xFF);
    bytes[1] = static_cast<char>(magic >> 8);
    EXPECT_FALSE(parse_terminfo(bytes)) << "magic " << magic;
    EXPECT_FALSE(summarize_terminfo(bytes)) << "magic " << magic;
  }
  EXPECT_FALSE(parse_terminfo("")) << "no bytes";
  EXPECT_FALSE(parse_terminfo("#!/bin/sh\necho not an entry\n"));
  EXPECT_FALSE(summarize_terminfo(""));
  EXPECT_FALSE(summarize_terminfo("#!/bin/sh\necho not an entry\n"));
}

TEST(TerminfoEntry, AStringOutsideItsTableIsNoEntry) {
  EntryBytes bytes = with_bce_and_colours(256);
  std::string whole = bytes.bytes();
  // The first string's offset points past the table's end.
  const std::size_t offsets_at = 12 + bytes.names.size() + 1 + 29 + 1 + 2 * 14;
  whole[offsets_at] = 0x7F;
  EXPECT_FALSE(parse_terminfo(whole));
  EXPECT_FALSE(summarize_terminfo(whole));
}

// The summary reads whether each standard string is whole without reading it: an offset is good
// up to the table's last NUL, and one past it, or into a table without a NUL, is no entry, as for
// the whole entry.
TEST(TerminfoEntry, TheSummaryTakesTheSameStringOffsetsAsTheWholeEntry) {
  EntryBytes bytes = with_bce_and_colours(256);
  bytes.strings = {"\x1b[Z", "", "ab"};  // the table: ESC [ Z NUL a b NUL, 7 bytes
  bytes.extended = true;
  bytes.extended_numbers = {{"RGB", 8}};
  bytes.extended_booleans = {{"Tc", true}, {"BE", false}};
  // The header, the names with their NUL and the booleans, to an even offset, then the numbers.
  const std::size_t booleans_end = 12 + bytes.names.size() + 1 + 29;
  const std::size_t offsets_at = booleans_end + booleans_end % 2 + 2 * 14;
  for (int offset = -2; offset <= 8; ++offset) {
    std::string whole = bytes.bytes();
    whole[offsets_at + 4] = static_cast<char>(offset & 0xFF);  // the third string's
    whole[offsets_at + 5] = static_cast<char>(offset < 0 ? 0xFF : 0);
    const auto entry = parse_terminfo(whole);
    const auto summary = summarize_terminfo(whole);
    EXPECT_EQ(entry.has_value(), offset <= 6) << "offset " << offset;
    ASSERT_EQ(summary.has_value(), entry.has_value()) << "offset " << offset;
    if (!summary) continue;
    EXPECT_EQ(*summary, (TerminfoSummary{true, true, true, false})) << "BE is off, so not there";
  }
  // A table of strings without any NUL.
  EntryBytes no_nul = with_bce_and_colours(256);
  no_nul.strings = {"\x1b[Z"};
  std::string whole = no_nul.bytes();
  whole.pop_back();                              // the table's only NUL
  whole[10] = static_cast<char>(whole[10] - 1);  // the table's size
  EXPECT_FALSE(parse_terminfo(whole));
  EXPECT_FALSE(summarize_terminfo(whole));
}

TEST(TerminfoEntry, ANegativeCountIsNoEntry) {
  std::string whole = with_bce_and_colours(256).bytes();
  // FF FF reads as -1 in a signed 16-bit field. That marks an absent number or string elsewhere in
  // the entry, but a count has no absent form.
  whole[4] = '\xFF';  // the count of booleans
  whole[5] = '\xFF';
  EXPECT_FALSE(parse_terminfo(whole));
}

}  // namespace
}  // namespace host
