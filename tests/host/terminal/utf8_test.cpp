// One UTF-8 character read from the start of some bytes: what the key decoder takes from the
// terminal and what the command line's messages let through unescaped.

#include "host/terminal/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = host::Utf8Character::Kind;

struct Utf8Case {
  std::string bytes;
  Kind kind;
  std::size_t length;
  char32_t code_point;  // compared for a complete character only
};

TEST(ReadUtf8, GivesTheCharacterOrHowFarItGoes) {
  const Utf8Case cases[] = {
      {"A", Kind::complete, 1, U'A'},
      {"\x7f", Kind::complete, 1, 0x7F},
      {"\xc2\x80", Kind::complete, 2, 0x80},
      {"\xc3\x9f!", Kind::complete, 2, U'ß'},
      {"\xe2\x94\x80", Kind::complete, 3, U'─'},
      {"\xef\xbf\xbf", Kind::complete, 3, 0xFFFF},
      {"\xf0\x9f\x98\x80", Kind::complete, 4, 0x1F600},
      {"\xf4\x8f\xbf\xbf", Kind::complete, 4, 0x10FFFF},
      {"\x80", Kind::malformed, 1, 0},              // a continuation byte first
      {"\xc0\xaf", Kind::malformed, 1, 0},          // an overlong form of '/'
      {"\xe0\x9f\xbf", Kind::malformed, 1, 0},      // an overlong three-byte form
      {"\xed\xa0\x80", Kind::malformed, 1, 0},      // a surrogate
      {"\xf0\x8f\xbf\xbf", Kind::malformed, 1, 0},  // an overlong four-byte form
      {"\xf4\x90\x80\x80", Kind::malformed, 1, 0},  // past U+10FFFF
      {"\xf5\x80\x80\x80", Kind::malformed, 1, 0},
      {"\xe2\x28\xa1", Kind::malformed, 1, 0},
      {"\xe2\x82\x28", Kind::malformed, 2, 0},
      {"\xf0\x9f\x98\x28", Kind::malformed, 3, 0},
      {"\xc3", Kind::partial, 1, 0},
      {"\xe2\x82", Kind::partial, 2, 0},
      {"\xf0\x9f\x98", Kind::partial, 3, 0},
  };
  for (const Utf8Case& c : cases) {
    const host::Utf8Character character = host::read_utf8(c.bytes);
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(character.kind, c.kind);
    EXPECT_EQ(character.length, c.length);
    if (c.kind == Kind::complete) {
      EXPECT_EQ(character.code_point, c.code_point);
    }
  }
}

TEST(AppendUtf8, GivesTheBytesThatReadBackAsTheCharacter) {
  for (const char32_t character : {U'A', char32_t{0x80}, U'ß', U'─', char32_t{0xFFFF}, char32_t{0x1F600}}) {
    std::string bytes;
    host::append_utf8(bytes, character);
    const host::Utf8Character back = host::read_utf8(bytes);
    EXPECT_EQ(back.kind, Kind::complete);
    EXPECT_EQ(back.length, bytes.size());
    EXPECT_EQ(back.code_point, character);
  }
  std::string euro;
  host::append_utf8(euro, U'€');
  EXPECT_EQ(euro, "\xe2\x82\xac");
}

}  // namespace
