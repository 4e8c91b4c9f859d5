/*
 * Reads the console's grid back as text: the screen is built from trimmed rows, and those from the
 * cells' character bytes.
 */
#include "tests/support/memory_host.hpp"

namespace testing_support {

std::string row_text(const console::ConsoleState& state, int row) {
  std::string text;
  for (int column = 1; column <= console::screen_columns; ++column) {
    text.push_back(static_cast<char>(state.cell(row, column).character));
  }
  return text;
}

std::string row_trimmed(const console::ConsoleState& state, int row) {
  std::string text = row_text(state, row);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string screen_text(const console::ConsoleState& state) {
  std::string text;
  for (int row = 1; row <= console::screen_rows; ++row) text += row_trimmed(state, row) + "\n";
  return text;
}

}  // namespace testing_support
