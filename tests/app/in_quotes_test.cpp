// Texts the user gave, as messages show them: printable characters as they are, everything a
// terminal could take as a control escaped.

#include "app/in_quotes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Quoting {
  std::string text;
  std::string shown;
};

class InQuotes : public ::testing::TestWithParam<Quoting> {};

TEST_P(InQuotes, EscapesWhatATerminalWouldActOn) {
  EXPECT_EQ(app::in_quotes(GetParam().text), GetParam().shown);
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
