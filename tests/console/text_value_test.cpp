#include "console/text_value.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"

namespace {

// The value of every one-character text a key can give: the digits read as themselves, "%" fails
// as a suffix without a number, and every other character (blanks, Enter, the 0 of an extended
// key, signs, the point, exponent letters, "&" and the other suffixes) reads as +0.
TEST(TextValue, OfEveryOneCharacterText) {
  for (int code = 0; code < 256; ++code) {
    const console::Text key(1, static_cast<char>(code));
    SCOPED_TRACE(testing::Message() << "character " << code);
    if (code == '%') {
      try {
        console::text_value(key);
        ADD_FAILURE() << "no failure";
      } catch (const console::Failure& failure) {
        EXPECT_EQ(failure.error_number, console::error::type_mismatch);
      }
      continue;
    }
    const double expected = (code >= '0' && code <= '9') ? code - '0' : 0.0;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(console::text_value(key)), std::bit_cast<std::uint64_t>(expected));
  }
}

// Behind the number the rest of the text is ignored; a failure carries the scan's error number.
TEST(TextValue, OfLongerTexts) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : {Case{" 1 2 3", 123.0}, Case{"-1.5E2x", -150.0}, Case{"12abc", 12.0},
                        Case{"&HFFFF&", 65535.0}, Case{"1E308", 1e308}, Case{"32767%", 32767.0}}) {
    EXPECT_EQ(console::text_value(c.text), c.value) << c.text;
  }
  struct FailingCase {
    const char* text;
    std::uint8_t error;
  };
  for (const FailingCase& c :
       {FailingCase{"1E309", console::error::overflow}, FailingCase{"32768%", console::error::type_mismatch},
        FailingCase{"1.5%", console::error::type_mismatch}}) {
    try {
      console::text_value(c.text);
      ADD_FAILURE() << c.text << ": no failure";
    } catch (const console::Failure& failure) {
      EXPECT_EQ(failure.error_number, c.error) << c.text;
    }
  }
}

}  // namespace
