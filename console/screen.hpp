#pragma once
// The text screen operations on the grid: the print position with its row-full state, the text
// window of rows 1 to 24 that scrolls, and the colour attribute. Invalid arguments throw Failure.

#include <string_view>

#include "console/console_state.hpp"
#include "console/text.hpp"

namespace console {

class Screen {
 public:
  ConsoleState& state() { return state_; }
  const ConsoleState& state() const { return state_; }

  void clear_screen();
  void move_cursor(int row, int column);
  void move_cursor(int row);  // keeps the column, row full included
  void set_colour(int foreground, int background);
  void write_text(std::string_view text);
  void write_line(std::string_view text);
  void tab_to(int column);
  void end_line();

  // One byte at the print position by the byte rule: a pending line end first, then the cell.
  void put_byte(std::uint8_t byte);

  // Text written the way the platform's console output writes it (the fatal report): bytes go at
  // the display cursor, a carriage return goes to column 1, a line feed one row down, scrolling the
  // whole screen from row 25. Nothing else of the grid's state changes.
  void teletype(std::string_view bytes);
  // Keeps the print position in step with a line break of the report: column 1 of the next row,
  // never below the last row of the text window.
  void follow_report_line_break();
  // Places the display cursor at the print position (column 80 when the row is full).
  void place_cursor_at_print_position();
  // Blanks row 25 in the current attribute, as clearing does.
  void blank_bottom_row();

 private:
  void scroll_text_window();
  void use();

  ConsoleState state_;
};

// The attribute byte of a colour pair: blink in bit 7, background modulo 8, foreground modulo 16.
std::uint8_t attribute_of(int foreground, int background);

}  // namespace console
