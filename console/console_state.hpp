#pragma once
// The one record of the text screen: the cells, the print position, the colours and the cursor.

#include <array>
#include <cstdint>

namespace console {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int text_window_last_row = 24;  // rows 1 to 24 scroll; row 25 never moves
constexpr int row_full_column = 81;       // the last byte went into column 80; no line end yet

struct Cell {
  std::uint8_t character = 0x20;
  std::uint8_t attribute = 0x07;
  friend constexpr bool operator==(Cell, Cell) = default;
};

enum class CursorShape : std::uint8_t {
  underline,   // overwrite mode of the number input
  half_block,  // insert mode: the lower half of the cell
  user,        // the shape the terminal had before the program started
};

struct ConsoleState {
  // cells[row - 1][column - 1]
  std::array<std::array<Cell, screen_columns>, screen_rows> cells{};

  int row = 1;     // print position, 1..25
  int column = 1;  // print position, 1..81

  int foreground = 7;  // 0..31; 16 and above blink
  int background = 0;  // 0..15
  std::uint8_t attribute = 0x07;

  // The display's text cursor: shown only while a number is typed, and at the end.
  bool cursor_visible = false;
  CursorShape cursor_shape = CursorShape::underline;
  int cursor_row = 1;
  int cursor_column = 1;

  // Set by the first operation of the screen layer; the closing sequence tidies only a used screen.
  bool screen_used = false;

  Cell& cell(int r, int c) { return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]; }
  const Cell& cell(int r, int c) const {
    return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  }

  friend bool operator==(const ConsoleState&, const ConsoleState&) = default;
};

}  // namespace console
