// Texts the user gave, as messages show them: printable characters as they are, everything a
// terminal could take as a control escaped.

#include "app/in_quotes.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/terminal/utf8.hpp"

namespace {

struct Quoting {
  std::string text;
  std::string shown;
};

// The rules of a POSIX system in a UTF-8 locale, in another locale, and of Windows.
constexpr app::QuotingRules utf8{true, true};
constexpr app::QuotingRules not_utf8{false, true};
constexpr app::QuotingRules windows{true, false};

class InQuotes : public ::testing::TestWithParam<Quoting> {};

TEST_P(InQuotes, EscapesWhatATerminalWouldActOn) {
  EXPECT_EQ(app::in_quotes(GetParam().text, utf8), GetParam().shown);
}

// Under a locale that is not UTF-8, a terminal may take any byte from 0x80 on for a control (0x9B
// is CSI there): every one is escaped.
class InQuotesWithoutUtf8 : public ::testing::TestWithParam<Quoting> {};

TEST_P(InQuotesWithoutUtf8, EscapesEveryByteFrom0x80) {
  EXPECT_EQ(app::in_quotes(GetParam().text, not_utf8), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, InQuotesWithoutUtf8,
                         ::testing::Values(Quoting{"games/z", "'games/z'"}, Quoting{"a\\b", "'a\\\\b'"},
                                           Quoting{"\xc3\x9b"
                                                   "2J",
                                                   "'\\xC3\\x9B2J'"},
                                           Quoting{"caf\xc3\xa9", "'caf\\xC3\\xA9'"},
                                           Quoting{"\x9b", "'\\x9B'"}, Quoting{"\xff\x80", "'\\xFF\\x80'"},
                                           Quoting{"\x1b[2J", "'\\x1B[2J'"}));

// Characters that reorder, hide or break the text around them are escaped under any locale; their
// neighbours are not.
class InvisibleFormatting : public ::testing::TestWithParam<char32_t> {};

TEST_P(InvisibleFormatting, IsEscapedUnderAnyLocale) {
  std::string character;
  host::append_utf8(character, GetParam());
  std::string escaped;
  for (const char byte : character) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(byte);
    escaped += std::string("\\x") + hex[b >> 4] + hex[b & 15];
  }
  EXPECT_EQ(app::in_quotes("a" + character + "b", utf8), "'a" + escaped + "b'");
  EXPECT_EQ(app::in_quotes("a" + character + "b", windows), "'a" + escaped + "b'");
  EXPECT_EQ(app::in_quotes("a" + character + "b", not_utf8), "'a" + escaped + "b'");
}

INSTANTIATE_TEST_SUITE_P(Characters, InvisibleFormatting,
                         ::testing::Values(0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x2028, 0x2029, 0x202A,
                                           0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069,
                                           0xFEFF));

TEST(InQuotes, ShowsTheNeighboursOfInvisibleFormattingAsTheyAre) {
  for (const char32_t c : {0x200A, 0x2010, 0x2027, 0x202F, 0x2065, 0x206A, 0xFEFE, 0xFF10}) {
    std::string character;
    host::append_utf8(character, c);
    EXPECT_EQ(app::in_quotes(character, utf8), "'" + character + "'") << static_cast<unsigned>(c);
  }
}

// Where the backslash separates a path's parts, it is shown once, as typed.
TEST(InQuotes, ShowsAWindowsPathAsTyped) {
  EXPECT_EQ(app::in_quotes("Z:\\tmp\\nosuch\\", windows), "'Z:\\tmp\\nosuch\\'");
  EXPECT_EQ(app::in_quotes("C:\\Games\\\x1b[2J", windows), "'C:\\Games\\\\x1B[2J'");
  EXPECT_EQ(app::in_quotes("Z:\\tmp", utf8), "'Z:\\\\tmp'");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InQuotes,
    ::testing::Values(Quoting{"", "''"}, Quoting{"games/z", "'games/z'"}, Quoting{"it's", "'it's'"},
                      Quoting{"a\\b", "'a\\\\b'"}, Quoting{"\x1b[2J", "'\\x1B[2J'"},
                      Quoting{std::string("a\0b", 3), "'a\\x00b'"},
                      Quoting{"\t\r\n\x7f", "'\\x09\\x0D\\x0A\\x7F'"},
                      // UTF-8 characters stay; C1 controls written in UTF-8 do not.
                      Quoting{"caf\xc3\xa9", "'caf\xc3\xa9'"}, Quoting{"\xe2\x94\x82", "'\xe2\x94\x82'"},
                      Quoting{"\xf0\x9f\x8f\x81", "'\xf0\x9f\x8f\x81'"},
                      Quoting{"\xc2\x9b"
                              "2J",
                              "'\\xC2\\x9B2J'"},
                      Quoting{"\xc2\xa0", "'\xc2\xa0'"},
                      // Bytes that are no UTF-8 character: a lone 8-bit CSI, a cut or overlong
                      // sequence, a surrogate.
                      Quoting{"\x9b"
                              "2J",
                              "'\\x9B2J'"},
                      Quoting{"\xc3", "'\\xC3'"}, Quoting{"\xe2\x94", "'\\xE2\\x94'"},
                      Quoting{"\xc0\xaf", "'\\xC0\\xAF'"}, Quoting{"\xed\xa0\x80", "'\\xED\\xA0\\x80'"}));

}  // namespace
