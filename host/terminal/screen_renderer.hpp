#pragma once
// The renderer: the bytes that bring a terminal from the picture it shows to the grid as it
// stands. It keeps the picture the terminal shows (the front grid) and sends only what changed,
// choosing the cheapest cursor moves and shifting rows whose content moved by one column with
// insert- and delete-character.
//
// It counts on the terminal as the host sets it up: output processing off (a line feed only moves
// down), no scrolling region, and nobody else writing to it. It never relies on the automatic wrap
// being off: after a byte in the terminal's last column it places the cursor anew, since terminals
// differ in what a pending wrap does, and nothing it sends can scroll the terminal. The cells that
// erasing and shifting make are taken to show the background in force only where the terminal
// fills them so ("background colour erase": xterm, VTE, the Linux console, tmux; konsole not for
// insert-character, GNU screen only with `bce on`); elsewhere they show the terminal's own colours,
// which the renderer does not know, so it writes over each of them that the picture needs.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "console/console_state.hpp"
#include "host/terminal/cell_look.hpp"
#include "host/terminal/cursor_moves.hpp"
#include "host/terminal/sgr.hpp"
#include "host/terminal/terminal_quirks.hpp"

namespace host {

struct RenderOptions {
  bool utf8 = true;           // glyphs as UTF-8; otherwise ASCII stand-ins
  bool truecolor = false;     // the exact VGA palette as 24-bit colours
  bool synchronized = false;  // wrap each picture in synchronised output (mode 2026)
  // Erase (ED, EL) and delete-character fill the cells they make with the background in force.
  bool erase_fills_with_background = true;
  // Insert-character fills the cells it makes with the background in force.
  bool insert_fills_with_background = true;
  // The cursor is given the PC's colour for it (OSC 12): the foreground of the cell it stands on.
  bool cursor_colour = false;
  // How the cursor's shape is set (DECSCUSR, the Linux console's own, or not at all).
  CursorShapes cursor_shapes = CursorShapes::decscusr;
  // The cursor is drawn in its cell (the terminal's own stays hidden): overwrite's as the cell
  // reversed, insert's as the PC's half block in the cell's colours.
  bool cursor_in_cell = false;
  friend constexpr bool operator==(RenderOptions, RenderOptions) = default;
};

class ScreenRenderer {
 public:
  explicit ScreenRenderer(RenderOptions options = {});

  // The bytes of one picture, to be written in one write; empty when nothing changed. The first
  // picture, and the first after invalidate(), clears the whole terminal and draws every cell.
  std::string render(const console::ConsoleState& state);
  // Forgets what the terminal shows: after a resize or a return from a stop, when what the terminal
  // shows and where its cursor stands may have changed without the renderer. The program's own
  // output never does that: on the terminal the fatal report is drawn in the grid like the rest,
  // and otherwise it goes to a standard output that is not this terminal.
  void invalidate();
  // The terminal's size; a terminal smaller than the grid gets what fits and a notice on its last
  // row. The next picture repaints everything.
  void set_terminal_size(int rows, int columns);
  // Whether the pictures from now on are wrapped in synchronised output.
  void set_synchronized(bool synchronized) { options_.synchronized = synchronized; }
  // What the terminal is now known to do (how it fills new cells, its colours, its cursor's
  // colour). Where that changes what the renderer counts on, the next picture repaints everything.
  void set_terminal_traits(const TerminalTraits& traits);
  // The terminal's cursor is hidden now, by someone other than the renderer (the host, taking the
  // terminal over): the next picture does not hide it again.
  void assume_cursor_hidden() { cursor_shown_ = false; }
  // Whether the renderer takes its shortcuts (on by default): a row whose cells are those of the
  // last picture keeps its looks and is passed over, a way of drawing a row that cannot be the
  // shortest any more is given up, and a repaint is tried only where it could be shorter than the
  // update. Off, every picture builds the looks of all rows, compares every row with the front
  // grid, draws every way of drawing a row to its end and tries a repaint after any update of more
  // than a few bytes: the plain path, whose bytes the shortcuts must give exactly.
  void set_shortcuts(bool shortcuts) { shortcuts_ = shortcuts; }

  // Whether two renderers know the same of the terminal and would draw every picture to come in
  // the same bytes. Whether they take the shortcuts is left out: that never changes a byte.
  friend bool operator==(const ScreenRenderer& a, const ScreenRenderer& b);

  using LookRow = host::LookRow;
  using LookGrid = host::LookGrid;
  using CellGrid = decltype(console::ConsoleState::cells);
  // Which rows of the grid changed since the last picture.
  using RowChanges = std::array<bool, console::screen_rows>;

 private:
  // Brings looks_ up to the grid's cells, building only the rows whose cells changed.
  RowChanges take_cells(const console::ConsoleState& state);

  // operator== compares every member below but shortcuts_: one added here belongs there too.
  RenderOptions options_;
  bool valid_ = false;
  LookGrid front_{};
  // The grid's cells of the last picture and their looks. Each picture leaves the front grid
  // showing these looks, so a row whose cells come again unchanged has nothing to draw.
  CellGrid cells_{};
  LookGrid looks_{};
  bool looks_known_ = false;
  bool shortcuts_ = true;
  TerminalCursor at_{};
  std::optional<Pen> pen_;
  std::optional<bool> cursor_shown_;
  std::optional<console::CursorShape> cursor_shape_;
  std::optional<Rgb> cursor_colour_;
  // The cell that the cursor drawn in its cell stands on, as (row, column) from 0: its look in
  // looks_ is the cursor's until the next picture.
  std::optional<std::pair<std::size_t, std::size_t>> cell_cursor_;
  int terminal_rows_ = console::screen_rows;
  int terminal_columns_ = console::screen_columns;
};

}  // namespace host
