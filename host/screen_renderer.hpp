#pragma once
// The renderer: the bytes that bring a terminal from the picture it shows to the grid as it
// stands. It keeps the picture the terminal shows (the front grid) and sends only what changed,
// choosing the cheapest cursor moves and shifting rows whose content moved by one column with
// insert- and delete-character.
//
// It counts on the terminal as the host sets it up: output processing off (a line feed only moves
// down), no scrolling region, and nobody else writing to it. It never relies on the automatic wrap
// being off: after a byte in the terminal's last column it places the cursor anew, since terminals
// differ in what a pending wrap does, and nothing it sends can scroll the terminal. Erasing and
// shifting count on the terminal filling new cells with the background in force, as terminals with
// "background colour erase" (xterm, VTE, the Linux console, tmux) do.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/console_state.hpp"
#include "host/sgr.hpp"

namespace host {

struct RenderOptions {
  bool utf8 = true;           // glyphs as UTF-8; otherwise ASCII stand-ins
  bool truecolor = false;     // the exact VGA palette as 24-bit colours
  bool synchronized = false;  // wrap each picture in synchronised output (mode 2026)
};

// What a cell shows on the terminal. A blank shows only its background, so its foreground and
// blink are left out (kept as `no_foreground` and false): a blank in 7 on 0 looks the same as one
// in 4 on 0, and neither is drawn again for the other.
struct CellLook {
  static constexpr std::uint8_t no_foreground = 0xFF;
  char32_t glyph = U' ';
  std::uint8_t foreground = no_foreground;
  std::uint8_t background = 0;
  bool blink = false;
  bool blank() const { return glyph == U' '; }
  friend constexpr bool operator==(const CellLook&, const CellLook&) = default;
};

// The terminal's cursor as the renderer knows it; 0 stands for a coordinate it does not know.
struct TerminalCursor {
  int row = 0;
  int column = 0;
  friend constexpr bool operator==(TerminalCursor, TerminalCursor) = default;
};

class ScreenRenderer {
 public:
  explicit ScreenRenderer(RenderOptions options = {});

  // The bytes of one picture, to be written in one write; empty when nothing changed. The first
  // picture, and the first after invalidate(), clears the whole terminal and draws every cell.
  std::string render(const console::ConsoleState& state);
  // Forgets what the terminal shows: after a resize, a return from a stop, or any bytes that reached
  // the terminal past the renderer (the fatal report), since they move the cursor and may scroll.
  void invalidate();
  // The terminal's size; a terminal smaller than the grid gets what fits and a notice on its last
  // row. The next picture repaints everything.
  void set_terminal_size(int rows, int columns);
  // Whether the pictures from now on are wrapped in synchronised output.
  void set_synchronized(bool synchronized) { options_.synchronized = synchronized; }

  // The one-line notice of a terminal smaller than the grid, as wide as it may be on that terminal.
  static std::string size_notice(int rows, int columns);

  using LookRow = std::array<CellLook, console::screen_columns>;
  using LookGrid = std::array<LookRow, console::screen_rows>;

 private:
  RenderOptions options_;
  bool valid_ = false;
  LookGrid front_{};
  TerminalCursor at_{};
  std::optional<Pen> pen_;
  std::optional<bool> cursor_shown_;
  std::optional<console::CursorShape> cursor_shape_;
  int terminal_rows_ = console::screen_rows;
  int terminal_columns_ = console::screen_columns;
};

}  // namespace host
