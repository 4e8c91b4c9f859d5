#include "host/terminal/screen_renderer.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "host/pc/cp437.hpp"
#include "host/terminal/cursor_sequences.hpp"
#include "host/terminal/size_notice.hpp"
#include "host/terminal/utf8.hpp"

namespace host {

namespace {

using console::screen_columns;
using console::screen_rows;

// Above this many bytes an update is compared with a repaint from a cleared terminal.
constexpr std::size_t repaint_worth_trying = 32;
// A row with fewer changed cells than this is never worth a shift.
constexpr int fewest_changes_for_shift = 3;

// How a row is brought up to date: a shift of its cells by one column first, and an erase of its
// blank tail instead of writing it.
enum class Shift { none, delete_character, insert_character };
struct RowPlan {
  Shift shift = Shift::none;
  bool erase_tail = false;
};

// Which part of the grid the terminal shows.
struct Geometry {
  int terminal_rows = screen_rows;
  int terminal_columns = screen_columns;
  int rows = screen_rows;        // grid rows shown
  int columns = screen_columns;  // grid columns shown
  bool notice = false;           // the terminal is too small: its last row says so
  // Insert, delete and erase act up to the terminal's right edge, so they are used only when the
  // grid reaches it; on a wider terminal they would drag cells across the blank margin.
  bool row_edits = true;
};

Geometry geometry_of(int terminal_rows, int terminal_columns) {
  Geometry g;
  g.terminal_rows = terminal_rows;
  g.terminal_columns = terminal_columns;
  g.notice = terminal_rows < screen_rows || terminal_columns < screen_columns;
  g.rows = g.notice ? std::min(screen_rows, terminal_rows - 1) : screen_rows;
  g.columns = std::min(screen_columns, terminal_columns);
  g.row_edits = terminal_columns <= screen_columns;
  return g;
}

CellLook blank_look(std::uint8_t background) {
  CellLook look;
  look.background = background;
  return look;
}

CellLook look_of(console::Cell cell, bool utf8) {
  const char32_t glyph =
      utf8 ? cp437_to_unicode(cell.character) : static_cast<char32_t>(cp437_to_ascii(cell.character));
  const Pen pen = pen_of(cell.attribute);
  if (glyph == U' ') return blank_look(pen.background);
  return CellLook{glyph, pen.foreground, pen.background, pen.blink};
}

// The pen a look is drawn with: a blank keeps the foreground and blink in force.
Pen pen_for(const std::optional<Pen>& current, const CellLook& look) {
  if (!look.blank()) return Pen{look.foreground, look.background, look.blink};
  Pen pen = current.value_or(Pen{});
  pen.background = look.background;
  return pen;
}

// The look of a cursor drawn in its cell: in insert mode the PC's half block (code page 437's DC)
// in the cell's foreground, hiding the character as the PC's block does; otherwise the cell
// reversed, its character still seen.
CellLook cursor_look(console::Cell cell, console::CursorShape shape, bool utf8) {
  if (shape == console::CursorShape::half_block) return look_of(console::Cell{0xDC, cell.attribute}, utf8);
  const Pen pen = pen_of(cell.attribute);
  const auto background = static_cast<std::uint8_t>(pen.foreground & 7);
  CellLook look = look_of(cell, utf8);
  if (look.blank()) return blank_look(background);
  return CellLook{look.glyph, pen.background, background, false};
}

// A look that no pen shows and no cell wants: a cell whose colours the renderer does not know (one
// that a terminal without background colour erase made, in its own colours), or the notice's.
constexpr CellLook unknown_look{U'\0', CellLook::no_foreground, 0, false};

// A row that no pen shows: the row of the notice, which is never written again in place of a move.
const LookRow& opaque_row() {
  static const LookRow row = [] {
    LookRow r;
    r.fill(unknown_look);
    return r;
  }();
  return row;
}

// One picture's drawing on a terminal of a given size.
class Drawing {
 public:
  // With `shortcuts`, a plan of a row on trial is given up as soon as it cannot be the shortest.
  Drawing(const RenderOptions& options, const Geometry& geometry, bool shortcuts)
      : options_(options), g_(geometry), shortcuts_(shortcuts) {}

  // Clears the terminal and draws every cell that differs from the cleared one.
  void repaint(Painter& p, LookGrid& front, const LookGrid& want) const;
  // Draws the cells of `want` that differ from `front`, in the rows marked changed; every other
  // row of `front` must show its row of `want` already.
  void update(Painter& p, LookGrid& front, const LookGrid& want,
              const ScreenRenderer::RowChanges& changed) const;
  // The fewest bytes a repaint of `want` can take: the clear, and a byte at least for each glyph,
  // which the cleared terminal does not show.
  std::size_t fewest_repaint_bytes(const LookGrid& want) const;

 private:
  void draw_row(Painter& p, LookRow& front, const LookRow& want, int row, bool try_shifts) const;
  // Draws the row by `plan`; gives up, leaving the row half drawn, once the bytes written reach
  // `give_up_at` (a plan on trial that can no longer be the shortest).
  void draw_row_with(Painter& p, LookRow& front, const LookRow& want, int row, RowPlan plan,
                     std::size_t give_up_at = std::string::npos) const;
  void put(Painter& p, LookRow& front, int row, int column, const CellLook& look) const;
  void set_pen(Painter& p, const CellLook& look) const;
  // The first column of the row's blank tail in one background; columns + 1 when it ends otherwise.
  int blank_tail(const LookRow& want) const;
  // Covers the cells right of the notice that lie within the 80x25 picture in the pen in force, as
  // the picture's own cells are, where the clear did not: on a terminal that leaves erased cells in
  // its own colours (GNU screen's `bce off`), or in a window wider than the picture.
  void cover_right_of_notice(Painter& p, int width) const;

  const RenderOptions& options_;
  Geometry g_;
  bool shortcuts_;
};

void Drawing::set_pen(Painter& p, const CellLook& look) const {
  const Pen pen = pen_for(p.pen, look);
  append_sgr(p.out, p.pen, pen, options_.truecolor);
  p.pen = pen;
}

void Drawing::put(Painter& p, LookRow& front, int row, int column, const CellLook& look) const {
  move_cursor(p, front, row, column);
  set_pen(p, look);
  append_utf8(p.out, look.glyph);
  front[static_cast<std::size_t>(column - 1)] = look;
  // In the last column the cursor stays or waits to wrap, depending on the terminal: not known.
  p.at.column = column < g_.terminal_columns ? column + 1 : 0;
}

int Drawing::blank_tail(const LookRow& want) const {
  int tail = g_.columns;
  const auto at = [&](int column) -> const CellLook& { return want[static_cast<std::size_t>(column - 1)]; };
  if (!at(tail).blank()) return g_.columns + 1;
  while (tail > 1 && at(tail - 1) == at(tail)) --tail;
  return tail;
}

void Drawing::draw_row_with(Painter& p, LookRow& front, const LookRow& want, int row, RowPlan plan,
                            std::size_t give_up_at) const {
  const auto first_change = std::mismatch(front.begin(), front.begin() + g_.columns, want.begin()).first;
  int column = static_cast<int>(first_change - front.begin()) + 1;
  if (plan.shift != Shift::none) {
    move_cursor(p, front, row, column);
    const CellLook filled = blank_look(p.pen->background);
    const auto start = front.begin() + (column - 1);
    const auto end = front.begin() + g_.columns;
    if (plan.shift == Shift::delete_character) {
      p.out += "\x1b[P";
      std::move(start + 1, end, start);
      *(end - 1) = options_.erase_fills_with_background ? filled : unknown_look;
    } else {
      p.out += "\x1b[@";
      std::move_backward(start, end - 1, end);
      *start = options_.insert_fills_with_background ? filled : unknown_look;
    }
  }
  const int tail = plan.erase_tail ? blank_tail(want) : g_.columns + 1;
  for (; column <= g_.columns; ++column) {
    const auto index = static_cast<std::size_t>(column - 1);
    if (front[index] == want[index]) continue;
    if (p.out.size() >= give_up_at) return;
    if (column >= tail) {
      move_cursor(p, front, row, column);
      set_pen(p, want[index]);
      p.out += "\x1b[K";
      std::fill(front.begin() + (column - 1), front.begin() + g_.columns, blank_look(p.pen->background));
      return;
    }
    put(p, front, row, column, want[index]);
  }
}

void Drawing::draw_row(Painter& p, LookRow& front, const LookRow& want, int row, bool try_shifts) const {
  int changes = 0;
  for (int c = 0; c < g_.columns; ++c)
    changes += front[static_cast<std::size_t>(c)] != want[static_cast<std::size_t>(c)];
  if (changes == 0) return;

  std::array<RowPlan, 6> plans{};
  std::size_t plan_count = 1;
  const bool erasable =
      g_.row_edits && options_.erase_fills_with_background && blank_tail(want) <= g_.columns;
  if (erasable) plans[plan_count++] = RowPlan{Shift::none, true};
  if (try_shifts && g_.row_edits && p.pen && changes >= fewest_changes_for_shift) {
    for (Shift shift : {Shift::delete_character, Shift::insert_character}) {
      // Konsole's insert-character spoils more than the cells it makes: it is not used where the
      // terminal does not fill them as it should.
      if (shift == Shift::insert_character && !options_.insert_fills_with_background) continue;
      plans[plan_count++] = RowPlan{shift, false};
      if (erasable) plans[plan_count++] = RowPlan{shift, true};
    }
  }
  if (plan_count == 1) {
    draw_row_with(p, front, want, row, plans.front());
    return;
  }
  // Each plan is drawn on its own, and the one with the fewest bytes is kept.
  std::optional<Painter> best;
  LookRow best_front{};
  for (const RowPlan& plan : std::span(plans.data(), plan_count)) {
    Painter trial{std::string{}, p.at, p.pen};
    LookRow trial_front = front;
    // Only a plan shorter than the best so far is drawn to its end.
    draw_row_with(trial, trial_front, want, row, plan,
                  shortcuts_ && best ? best->out.size() : std::string::npos);
    if (!best || trial.out.size() < best->out.size()) {
      best = std::move(trial);
      best_front = trial_front;
    }
  }
  p.out += best->out;
  p.at = best->at;
  p.pen = best->pen;
  front = best_front;
}

void Drawing::update(Painter& p, LookGrid& front, const LookGrid& want,
                     const ScreenRenderer::RowChanges& changed) const {
  for (int row = 1; row <= g_.rows; ++row) {
    const auto index = static_cast<std::size_t>(row - 1);
    if (changed[index]) draw_row(p, front[index], want[index], row, true);
  }
}

std::size_t Drawing::fewest_repaint_bytes(const LookGrid& want) const {
  std::size_t glyphs = 0;
  // Where the clear leaves the terminal's own colours, every cell is written.
  if (!options_.erase_fills_with_background)
    return std::strlen("\x1b[H\x1b[2J") + static_cast<std::size_t>(g_.rows * g_.columns);
  for (int row = 0; row < g_.rows; ++row) {
    const LookRow& looks = want[static_cast<std::size_t>(row)];
    glyphs += static_cast<std::size_t>(std::count_if(looks.begin(), looks.begin() + g_.columns,
                                                     [](const CellLook& look) { return !look.blank(); }));
  }
  return std::strlen("\x1b[H\x1b[2J") + glyphs;
}

void Drawing::cover_right_of_notice(Painter& p, int width) const {
  const int cells = std::min(g_.terminal_columns, screen_columns) - width;
  if (cells <= 0 || g_.terminal_rows > screen_rows) return;
  if (!options_.erase_fills_with_background) {
    p.out.append(static_cast<std::size_t>(cells), ' ');
    const int end = width + cells;
    p.at.column = end < g_.terminal_columns ? end + 1 : 0;
  } else if (g_.terminal_columns > screen_columns) {
    p.out += "\x1b[" + std::to_string(cells) + "X";
  }
}

void Drawing::repaint(Painter& p, LookGrid& front, const LookGrid& want) const {
  // The terminal is cleared in the background of most blanks, and in the foreground of most text
  // on it, so that the most cells need no drawing and the fewest need a pen of their own.
  std::array<int, 8> backgrounds{};
  std::array<int, 16> foregrounds{};
  for (int row = 0; row < g_.rows; ++row) {
    for (int column = 0; column < g_.columns; ++column) {
      const CellLook& look = want[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      if (look.blank()) ++backgrounds[look.background];
    }
  }
  const auto background = static_cast<std::uint8_t>(std::max_element(backgrounds.begin(), backgrounds.end()) -
                                                    backgrounds.begin());
  for (int row = 0; row < g_.rows; ++row) {
    for (int column = 0; column < g_.columns; ++column) {
      const CellLook& look = want[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      if (!look.blank() && !look.blink && look.background == background) ++foregrounds[look.foreground];
    }
  }
  const auto most_foreground = std::max_element(foregrounds.begin(), foregrounds.end());
  const auto foreground =
      static_cast<std::uint8_t>(*most_foreground > 0 ? most_foreground - foregrounds.begin() : 7);
  const Pen clear{foreground, background, false};

  p.out += "\x1b[H";
  p.at = TerminalCursor{1, 1};
  // A window larger than the picture keeps its own colours outside it: it is cleared in them, and
  // the picture's part of it covered in the clear's colours row by row (erase-character, which
  // stops at the picture's edge). A window the picture covers is cleared in those colours at once.
  const bool beyond_picture = g_.terminal_rows > screen_rows || g_.terminal_columns > screen_columns;
  if (beyond_picture) p.out += "\x1b[0m\x1b[2J";
  append_sgr(p.out, std::nullopt, clear, options_.truecolor);
  p.pen = clear;
  if (!beyond_picture) {
    p.out += "\x1b[2J";
  } else if (options_.erase_fills_with_background) {
    const std::string cover = "\x1b[" + std::to_string(g_.columns) + "X";
    for (int row = 1; row <= g_.rows; ++row) {
      move_cursor(p, opaque_row(), row, 1);
      p.out += cover;
    }
  }
  for (auto& row : front)
    row.fill(options_.erase_fills_with_background ? blank_look(background) : unknown_look);

  if (g_.notice) {
    const std::string notice = size_notice(g_.terminal_rows, g_.terminal_columns);
    if (!notice.empty()) {
      move_cursor(p, opaque_row(), g_.terminal_rows, 1);
      p.out += notice;
      // A notice as wide as the terminal leaves the cursor in its last column, or waiting to wrap.
      const int width = static_cast<int>(notice.size());
      p.at.column = width < g_.terminal_columns ? width + 1 : 0;
      cover_right_of_notice(p, width);
    }
  }
  for (int row = 1; row <= g_.rows; ++row) {
    const auto index = static_cast<std::size_t>(row - 1);
    draw_row(p, front[index], want[index], row, false);
  }
}

}  // namespace

ScreenRenderer::ScreenRenderer(RenderOptions options) : options_(options) {}

void ScreenRenderer::invalidate() {
  valid_ = false;
  at_ = TerminalCursor{};
  pen_.reset();
  cursor_shown_.reset();
  cursor_shape_.reset();
  cursor_colour_.reset();
}

void ScreenRenderer::set_terminal_traits(const TerminalTraits& traits) {
  RenderOptions options = options_;
  options.erase_fills_with_background = traits.erase_fills_with_background;
  options.insert_fills_with_background = traits.insert_fills_with_background;
  options.truecolor = traits.truecolor;
  options.cursor_colour = traits.cursor_colour;
  options.cursor_shapes = traits.cursor_shapes;
  options.cursor_in_cell = traits.cursor_drawn_in_cell;
  if (options == options_) return;
  // A shape is sent again in the terminal's own form, a colour again where it is taken now.
  if (options.cursor_shapes != options_.cursor_shapes) cursor_shape_.reset();
  cursor_colour_.reset();
  const bool cells_drawn_otherwise =
      options.erase_fills_with_background != options_.erase_fills_with_background ||
      options.insert_fills_with_background != options_.insert_fills_with_background ||
      options.truecolor != options_.truecolor;
  options_ = options;
  if (!cells_drawn_otherwise) return;
  // The picture shown was drawn on other assumptions: in other colours, or with cells that the
  // terminal may not have filled as the renderer thought. Whether the cursor shows holds still.
  valid_ = false;
  pen_.reset();
}

void ScreenRenderer::set_terminal_size(int rows, int columns) {
  terminal_rows_ = std::max(rows, 1);
  terminal_columns_ = std::max(columns, 1);
  invalidate();
}

bool operator==(const ScreenRenderer& a, const ScreenRenderer& b) {
  return a.options_ == b.options_ && a.valid_ == b.valid_ && a.front_ == b.front_ && a.cells_ == b.cells_ &&
         a.looks_ == b.looks_ && a.looks_known_ == b.looks_known_ && a.at_ == b.at_ && a.pen_ == b.pen_ &&
         a.cursor_shown_ == b.cursor_shown_ && a.cursor_shape_ == b.cursor_shape_ &&
         a.cursor_colour_ == b.cursor_colour_ && a.terminal_rows_ == b.terminal_rows_ &&
         a.terminal_columns_ == b.terminal_columns_ && a.cell_cursor_ == b.cell_cursor_;
}

ScreenRenderer::RowChanges ScreenRenderer::take_cells(const console::ConsoleState& state) {
  static_assert(std::has_unique_object_representations_v<console::Cell>, "cells are compared as bytes");
  const bool all = !looks_known_ || !shortcuts_;
  looks_known_ = true;
  RowChanges changed{};
  for (std::size_t row = 0; row < cells_.size(); ++row) {
    const auto& cells = state.cells[row];
    if (!all && std::memcmp(cells.data(), cells_[row].data(), sizeof cells) == 0) continue;
    changed[row] = true;
    // Rows hold runs of the same cell (blanks, mostly): a cell like the one before looks like it.
    std::optional<console::Cell> last;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (!all && cells[column] == cells_[row][column]) {
        last.reset();
        continue;
      }
      if (last && cells[column] == *last) {
        looks_[row][column] = looks_[row][column - 1];
      } else {
        looks_[row][column] = look_of(cells[column], options_.utf8);
      }
      last = cells[column];
    }
    cells_[row] = cells;
  }
  return changed;
}

std::string ScreenRenderer::render(const console::ConsoleState& state) {
  const Geometry geometry = geometry_of(terminal_rows_, terminal_columns_);
  const Drawing drawing(options_, geometry, shortcuts_);
  RowChanges changed = take_cells(state);
  const LookGrid& want = looks_;

  const int cursor_row = std::clamp(state.cursor_row, 1, screen_rows);
  const int cursor_column = std::clamp(state.cursor_column, 1, screen_columns);
  bool show = state.cursor_visible && cursor_row <= geometry.rows && cursor_column <= geometry.columns;
  // A cursor drawn in its cell: the cell it stood on shows its own look again, the one it stands on
  // the cursor's, and the terminal's own cursor stays hidden.
  if (cell_cursor_) {
    const auto [row, column] = *cell_cursor_;
    looks_[row][column] = look_of(cells_[row][column], options_.utf8);
    changed[row] = true;
    cell_cursor_.reset();
  }
  if (show && options_.cursor_in_cell) {
    const auto row = static_cast<std::size_t>(cursor_row - 1);
    const auto column = static_cast<std::size_t>(cursor_column - 1);
    looks_[row][column] = cursor_look(cells_[row][column], state.cursor_shape, options_.utf8);
    changed[row] = true;
    cell_cursor_ = {row, column};
    show = false;
  }

  Painter p{std::string{}, at_, pen_};
  // A cursor that goes away goes first, so that it is not seen running over the drawing.
  if (!show && cursor_shown_ != false) {
    p.out += hide_cursor;
    cursor_shown_ = false;
  }

  if (!valid_) {
    drawing.repaint(p, front_, want);
    valid_ = true;
  } else {
    Painter incremental = p;
    drawing.update(incremental, front_, want, changed);
    // A repaint is tried only where it could be shorter.
    const std::size_t update_bytes = incremental.out.size() - p.out.size();
    if (update_bytes > repaint_worth_trying &&
        (!shortcuts_ || update_bytes > drawing.fewest_repaint_bytes(want))) {
      LookGrid repainted;
      Painter full = p;
      drawing.repaint(full, repainted, want);
      if (full.out.size() < incremental.out.size()) {
        incremental = std::move(full);
        front_ = repainted;
      }
    }
    p = std::move(incremental);
  }

  if (show) {
    move_cursor(p, front_[static_cast<std::size_t>(cursor_row - 1)], cursor_row, cursor_column);
    if (cursor_shape_ != state.cursor_shape) {
      p.out += cursor_style(state.cursor_shape, options_.cursor_shapes);
      cursor_shape_ = state.cursor_shape;
    }
    if (options_.cursor_colour) {
      // The PC's cursor takes the foreground of the cell it stands on.
      const console::Cell cell =
          state.cells[static_cast<std::size_t>(cursor_row - 1)][static_cast<std::size_t>(cursor_column - 1)];
      const Rgb colour = vga_rgb(pen_of(cell.attribute).foreground);
      if (cursor_colour_ != colour) {
        p.out += cursor_colour(colour);
        cursor_colour_ = colour;
      }
    }
    if (cursor_shown_ != true) {
      p.out += show_cursor;
      cursor_shown_ = true;
    }
  }
  at_ = p.at;
  pen_ = p.pen;

  if (p.out.empty()) return {};
  if (options_.synchronized) {
    p.out.insert(0, "\x1b[?2026h");
    p.out += "\x1b[?2026l";
  }
  return std::move(p.out);
}

}  // namespace host
