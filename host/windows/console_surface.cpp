#include "host/windows/console_surface.hpp"

#include "host/terminal/render_options.hpp"

namespace host {

// The glyphs go out as UTF-16, which every console shows, so the renderer's UTF-8 is always wanted.
// The colours are the console's 16, as the cell-by-cell output has them, so that they follow the
// colour scheme the user chose, unless COLORTERM asks for the exact VGA palette.
ConsoleSurface::ConsoleSurface(WindowsConsole& console) : console_(console), renderer_(render_options(true)) {
  const auto [rows, columns] = console_.window_size();
  renderer_.set_terminal_size(rows, columns);
  renderer_.assume_cursor_hidden();
}

bool ConsoleSurface::draw(const console::ConsoleState& state) {
  if (!console_.vt()) return draw_cells(state);
  return console_.write_utf8(renderer_.render(state));
}

void ConsoleSurface::forget_contents() {
  renderer_.invalidate();
  cells_.clear();
  written_.reset();
}

void ConsoleSurface::take_new_size() {
  const auto [rows, columns] = console_.window_size();
  renderer_.set_terminal_size(rows, columns);
  cells_.clear();
  written_.reset();
}

bool ConsoleSurface::draw_cells(const console::ConsoleState& state) {
  // A picture is often presented again unchanged (the exit screen polls the keyboard after each
  // frame, and the keyboard presents before it looks); on a console each question is a call into
  // the console's host, so an unchanged picture makes none.
  if (written_ && written_->cells == state.cells && written_->cursor_visible == state.cursor_visible &&
      written_->cursor_shape == state.cursor_shape && written_->cursor_row == state.cursor_row &&
      written_->cursor_column == state.cursor_column) {
    return true;
  }
  written_ = state;
  const HANDLE output = console_.output();
  // One question to the console per picture: where its window stands and how large it is.
  const WindowsConsole::Window window = console_.window();
  const int rows = window.rows;
  const int columns = window.columns;
  const COORD origin = window.origin;
  std::vector<LegacyCell> cells = legacy_cells(state, rows, columns);
  if (cells != cells_ || rows != rows_ || columns != columns_) {
    std::vector<CHAR_INFO> buffer(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      buffer[i].Char.UnicodeChar = static_cast<wchar_t>(cells[i].glyph);
      buffer[i].Attributes = cells[i].attributes;
    }
    SMALL_RECT region{origin.X, origin.Y, static_cast<SHORT>(origin.X + columns - 1),
                      static_cast<SHORT>(origin.Y + rows - 1)};
    if (!WriteConsoleOutputW(output, buffer.data(),
                             COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)}, COORD{0, 0},
                             &region)) {
      return false;
    }
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
  }

  // The cursor: where the grid has it, in the shape it has, shown only when the grid shows it and
  // its cell is in the window.
  const bool notice = rows < console::screen_rows || columns < console::screen_columns;
  const int shown_rows = notice ? rows - 1 : rows;
  const bool visible =
      state.cursor_visible && state.cursor_row <= shown_rows && state.cursor_column <= columns;
  CONSOLE_CURSOR_INFO cursor{};
  cursor.dwSize = static_cast<DWORD>(legacy_cursor_size(state.cursor_shape, console_.user_cursor_size()));
  cursor.bVisible = visible ? TRUE : FALSE;
  if (!cursor_ || cursor_->dwSize != cursor.dwSize || cursor_->bVisible != cursor.bVisible) {
    SetConsoleCursorInfo(output, &cursor);
    cursor_ = cursor;
  }
  const COORD at{static_cast<SHORT>(origin.X + state.cursor_column - 1),
                 static_cast<SHORT>(origin.Y + state.cursor_row - 1)};
  if (visible && (at.X != cursor_at_.X || at.Y != cursor_at_.Y)) {
    SetConsoleCursorPosition(output, at);
    cursor_at_ = at;
  }
  return true;
}

}  // namespace host
