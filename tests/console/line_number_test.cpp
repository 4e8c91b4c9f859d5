// The number of a typed line: the blanks and carriage returns around the number.

#include "console/line_number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "console/error_numbers.hpp"

namespace {

// The line editor lets no tab, line feed or carriage return into a typed line, but a value given on
// the command line is read by the same rule, and may hold any of them. Blanks (space, tab, line
// feed) may stand before and behind the number; a carriage return only inside a decimal number or
// before it.
TEST(LineNumber, BlanksAndCarriageReturnsAroundTheNumber) {
  struct Case {
    const char* line;
    std::optional<float> value;  // none: the line is asked again
    std::uint8_t error = 0;      // the scan's message shown before "Redo from start"
  };
  const Case cases[] = {
      {" \t\n", 0.0f},          {"\t\n1\t\n ", 1.0f},
      {"\n&HFF\t", 255.0f},     {"\r5", 5.0f},
      {"1\r2", 12.0f},          {"-\r4 ", -4.0f},
      {"3\r%\n", 3.0f},         {"\r", std::nullopt},
      {"5\r", std::nullopt},    {"5 \r", std::nullopt},
      {"5\r\n", std::nullopt},  {"&HFF\r", std::nullopt},
      {"&H\rFF", std::nullopt}, {"\r&HFF", std::nullopt, console::error::type_mismatch},
  };
  for (const Case& c : cases) {
    const console::LineNumber number = console::number_of_line(c.line);
    SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
    EXPECT_EQ(number.value, c.value);
    EXPECT_EQ(number.error, c.error);
  }
}

}  // namespace
