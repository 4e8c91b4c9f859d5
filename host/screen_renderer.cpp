#include "host/screen_renderer.hpp"

#include <string>

namespace host {

ScreenRenderer::ScreenRenderer(RenderOptions options) : options_(options) {}

void ScreenRenderer::invalidate() { valid_ = false; }

void ScreenRenderer::set_terminal_size(int rows, int columns) {
  terminal_rows_ = rows;
  terminal_columns_ = columns;
  invalidate();
}

// Placeholder until the diffing renderer lands: repaints everything, ASCII only.
std::string ScreenRenderer::render(const console::ConsoleState& state) {
  std::string out = "\x1b[?25l\x1b[H\x1b[0;37;40m\x1b[2J";
  for (int r = 1; r <= console::screen_rows; ++r) {
    out += "\x1b[" + std::to_string(r) + ";1H";
    for (int c = 1; c <= console::screen_columns; ++c) {
      auto ch = state.cell(r, c).character;
      out += (ch >= 0x20 && ch < 0x7f) ? static_cast<char>(ch) : '?';
    }
  }
  out += "\x1b[" + std::to_string(state.cursor_row) + ";" + std::to_string(state.cursor_column) + "H";
  if (state.cursor_visible) out += "\x1b[?25h";
  front_ = state;
  valid_ = true;
  return out;
}

}  // namespace host
