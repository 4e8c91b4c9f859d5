/*
 * Checks each presented state against the grid before counting it, through one check that pictures
 * and frames share.
 */
#include "fuzz/support/checked_display.hpp"

#include <cstdio>

#include "fuzz/support/finding.hpp"

namespace fuzzing {

void check_positions(const console::ConsoleState& state) {
  // Column 81, one past the last cell, is valid here; 82 is not.
  if (state.row < 1 || state.row > console::screen_rows || state.column < 1 ||
      state.column > console::row_full_column) {
    // Printed first, since the finding aborts the run.
    std::fprintf(stderr, "print position row %d column %d\n", state.row, state.column);
    finding("the print position left the grid");
  }
  // A hidden cursor may hold any position; a shown one must stop at column 80.
  if (state.cursor_visible && (state.cursor_row < 1 || state.cursor_row > console::screen_rows ||
                               state.cursor_column < 1 || state.cursor_column > console::screen_columns)) {
    std::fprintf(stderr, "cursor row %d column %d\n", state.cursor_row, state.cursor_column);
    finding("the shown cursor left the grid");
  }
}

void CheckedDisplay::present(const console::ConsoleState& state) {
  check_positions(state);
  ++pictures;
}

void CheckedDisplay::present_frame(const console::ConsoleState& state) {
  check_positions(state);
  ++frames;
}

}  // namespace fuzzing
