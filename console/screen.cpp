/*
 * Works on one grid with two separate places in it: the print position, where put_byte writes, and
 * the display cursor, where teletype writes. A full row is held as column row_full_column, and its
 * line end waits for the next byte. Printing, clearing, moving and colouring mark the screen as
 * used, while teletype and the helpers for the report do not.
 */
#include "console/screen.hpp"

#include <algorithm>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"

namespace console {

// Foregrounds 16 to 31 are 0 to 15 with blink: foreground 31 on background 9 gives 0x80 | 0x10 |
// 0x0F = 0x9F.
std::uint8_t attribute_of(int foreground, int background) {
  const int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((background % 8) << 4) | (foreground % 16));
}

void Screen::use() {
  state_.screen_used = true;
}

void Screen::scroll_text_window() {
  auto& cells = state_.cells;
  // Rows 2 to 24 move up by one; row 25 lies outside the range and stays.
  std::move(cells.begin() + 1, cells.begin() + text_window_last_row, cells.begin());
  cells[text_window_last_row - 1].fill(Cell{0x20, state_.attribute});
}

void Screen::end_line() {
  use();
  state_.column = 1;
  // The print position can also stand on row 25 after move_cursor; a line end there scrolls the
  // window and returns to row 24.
  if (state_.row >= text_window_last_row) {
    scroll_text_window();
    state_.row = text_window_last_row;
  } else {
    ++state_.row;
  }
}

void Screen::put_byte(std::uint8_t byte) {
  use();
  // Because the line end is put off until here, text that just fills row 24 scrolls nothing until
  // another byte follows.
  if (state_.column == row_full_column) end_line();
  state_.cell(state_.row, state_.column) = Cell{byte, state_.attribute};
  ++state_.column;
}

void Screen::write_text(std::string_view text) {
  use();
  const auto length = static_cast<int>(text.size());
  // A text that does not fit in the rest of the row starts on the next one, unless it already
  // starts at column 1, where no row could hold more.
  if (length > row_full_column - state_.column && state_.column > 1) end_line();
  for (char byte : text) put_byte(static_cast<std::uint8_t>(byte));
}

void Screen::write_line(std::string_view text) {
  write_text(text);
  end_line();
}

void Screen::tab_to(int column) {
  use();
  // Columns wrap round: 85 becomes (84 % 80) + 1 = 5. From column 10 that lies behind, so the line
  // ends first and spaces then fill columns 1 to 4 of the new row.
  const int target = column >= 1 ? ((column - 1) % screen_columns) + 1 : 1;
  if (state_.column > target) end_line();
  while (state_.column < target) put_byte(0x20);
}

void Screen::clear_screen() {
  use();
  for (auto& row : state_.cells) row.fill(Cell{0x20, state_.attribute});
  state_.row = 1;
  state_.column = 1;
  state_.cursor_visible = false;
}

void Screen::move_cursor(int row, int column) {
  use();
  if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) {
    throw Failure{error::illegal_function_call};
  }
  state_.row = row;
  state_.column = column;
}

void Screen::move_cursor(int row) {
  use();
  if (row < 1 || row > screen_rows) throw Failure{error::illegal_function_call};
  state_.row = row;
}

void Screen::set_colour(int foreground, int background) {
  use();
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throw Failure{error::illegal_function_call};
  }
  state_.foreground = foreground;
  state_.background = background;
  state_.attribute = attribute_of(foreground, background);
}

void Screen::teletype(std::string_view bytes) {
  for (char ch : bytes) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte == '\r') {
      state_.cursor_column = 1;
    } else if (byte == '\n') {
      if (state_.cursor_row == screen_rows) {
        auto& cells = state_.cells;
        std::move(cells.begin() + 1, cells.end(), cells.begin());
        cells[screen_rows - 1].fill(Cell{0x20, state_.attribute});
      } else {
        ++state_.cursor_row;
      }
    } else {
      // The console output keeps the cell's colours and writes only the character.
      state_.cell(state_.cursor_row, state_.cursor_column).character = byte;
      // Unlike put_byte, this wraps at once: a byte in column 80 of row 25 scrolls the whole
      // screen immediately.
      if (state_.cursor_column < screen_columns) {
        ++state_.cursor_column;
      } else {
        state_.cursor_column = 1;
        teletype("\n");
      }
    }
  }
}

void Screen::follow_report_line_break() {
  state_.column = 1;
  // From row 24 the print position stays on 24, though the display cursor may go on to row 25.
  state_.row = std::min(state_.row + 1, text_window_last_row);
}

void Screen::place_cursor_at_print_position() {
  state_.cursor_row = state_.row;
  state_.cursor_column = std::min(state_.column, screen_columns);
}

void Screen::blank_bottom_row() {
  state_.cells[screen_rows - 1].fill(Cell{0x20, state_.attribute});
}

}  // namespace console
