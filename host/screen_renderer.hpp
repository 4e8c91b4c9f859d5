#pragma once
// The renderer: the bytes that bring a terminal from the picture it shows to the grid as it
// stands. It keeps the picture the terminal shows (the front grid) and sends only what changed.

#include <string>

#include "console/console_state.hpp"

namespace host {

struct RenderOptions {
  bool utf8 = true;             // glyphs as UTF-8; otherwise ASCII stand-ins
  bool truecolor = false;       // the exact VGA palette as 24-bit colours
  bool synchronized = false;    // wrap each picture in synchronised output (mode 2026)
};

class ScreenRenderer {
 public:
  explicit ScreenRenderer(RenderOptions options = {});

  // The bytes of one picture. The first picture, and the first after invalidate(), clears the
  // whole terminal and draws every cell.
  std::string render(const console::ConsoleState& state);
  // Forgets what the terminal shows (a resize, a return from a stop).
  void invalidate();
  // The terminal's size; a terminal smaller than the grid gets what fits and a notice.
  void set_terminal_size(int rows, int columns);

 private:
  RenderOptions options_;
  bool valid_ = false;
  console::ConsoleState front_{};
  int terminal_rows_ = console::screen_rows;
  int terminal_columns_ = console::screen_columns;
};

}  // namespace host
