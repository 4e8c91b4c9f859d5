/*
 * Looks up the number of the one source line that holds a text, scanning the whole file so that a
 * second match is noticed.
 */
#include "tests/support/source_line.hpp"

#include <sstream>
#include <stdexcept>

#include "tests/support/file_contents.hpp"

namespace testing_support {

namespace {

// Only a line that starts with // after blanks counts; code with a comment behind it is still
// searched.
bool is_comment(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line.substr(first).starts_with("//");
}

}  // namespace

std::uint16_t source_line_of(const std::string& file, std::string_view text) {
  std::istringstream in(file_contents(std::string(ZORBL_SOURCE_DIR) + "/" + file));
  // Zero stands for not found, as lines count from 1.
  std::uint16_t found = 0;
  std::uint16_t number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before the skip below, so that comment lines keep their numbers.
    ++number;
    if (is_comment(line) || line.find(text) == std::string::npos) continue;
    if (found != 0) {
      throw std::runtime_error(file + " holds \"" + std::string(text) + "\" on lines " +
                               std::to_string(found) + " and " + std::to_string(number));
    }
    found = number;
  }
  if (found == 0) throw std::runtime_error(file + " holds no \"" + std::string(text) + "\"");
  return found;
}

}  // namespace testing_support
