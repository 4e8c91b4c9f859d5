#pragma once
// The number of a typed line, as the prompt and the command line's values take it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

// What a typed line gives the prompt: its number, or why the prompt asks again.
struct LineNumber {
  std::optional<float> value;  // the number in single precision, when the line is one number
  // Without a value: the scan's error number (6 Overflow, 13 Type mismatch), shown before "Redo
  // from start"; 0 when the line holds something other than one number.
  std::uint8_t error = 0;
};

// The number of a typed line as the prompt takes it: the number scan in single precision, with
// nothing but blanks behind the number. An empty line is 0.
LineNumber number_of_line(std::string_view line);

}  // namespace console
