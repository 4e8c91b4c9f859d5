#include "host/screen_renderer.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "host/cp437.hpp"
#include "host/cursor_sequences.hpp"
#include "host/utf8.hpp"

namespace host {

namespace {

using console::screen_columns;
using console::screen_rows;
using LookRow = ScreenRenderer::LookRow;
using LookGrid = ScreenRenderer::LookGrid;

// The longest cursor move, "\x1b[25;80H", is 8 bytes, so writing more cells again never pays.
constexpr std::size_t longest_rewrite = 8;
// Above this many bytes an update is compared with a repaint from a cleared terminal.
constexpr std::size_t repaint_worth_trying = 32;
// A row with fewer changed cells than this is never worth a shift.
constexpr int fewest_changes_for_shift = 3;

// The terminal's state while one picture is drawn: the bytes so far, the cursor, the pen.
struct Painter {
  std::string out;
  TerminalCursor at;
  std::optional<Pen> pen;
};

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

// Whether a cell drawn with this pen shows this look.
bool shows(const Pen& pen, const CellLook& look) {
  if (look.blank()) return pen.background == look.background;
  return pen == Pen{look.foreground, look.background, look.blink};
}

// The pen a look is drawn with: a blank keeps the foreground and blink in force.
Pen pen_for(const std::optional<Pen>& current, const CellLook& look) {
  if (!look.blank()) return Pen{look.foreground, look.background, look.blink};
  Pen pen = current.value_or(Pen{});
  pen.background = look.background;
  return pen;
}

int decimal_digits(int number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

// A control sequence with one count or coordinate, which is left out when it is 1 (the default).
void append_sequence(std::string& out, int number, char final) {
  out += "\x1b[";
  if (number != 1) append_decimal(out, number);
  out.push_back(final);
}

int sequence_length(int number) {
  return 3 + (number != 1 ? decimal_digits(number) : 0);
}

void append_cursor_position(std::string& out, int row, int column) {
  out += "\x1b[";
  if (row != 1 || column != 1) append_decimal(out, row);
  if (column != 1) {
    out.push_back(';');
    append_decimal(out, column);
  }
  out.push_back('H');
}

int cursor_position_length(int row, int column) {
  return 3 + (row != 1 || column != 1 ? decimal_digits(row) : 0) +
         (column != 1 ? 1 + decimal_digits(column) : 0);
}

int utf8_length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The ways of moving the cursor up or down, and across. Candidate moves are weighed by their
// length alone; only the one chosen is written.
enum class Vertical : std::uint8_t { stay, to_row, line_feeds, down, reverse_indexes, up };
enum class Across : std::uint8_t {
  stay,
  to_column,
  carriage_return,
  return_forward,
  return_rewrite,  // a carriage return, then the cells before the target written again
  forward,
  rewrite,  // the cells up to the target written again
  backspaces,
  back,
};

template <typename Kind>
struct Step {
  Kind kind;
  int length;
};

// The candidate moves of one direction, five at most, in the order of preference.
template <typename Kind>
struct Steps {
  std::array<Step<Kind>, 5> steps;
  int count = 0;
  void add(Kind kind, int length) { steps[static_cast<std::size_t>(count++)] = Step<Kind>{kind, length}; }
  const Step<Kind>* begin() const { return steps.data(); }
  const Step<Kind>* end() const { return steps.data() + count; }
};

// A row that no pen shows: the row of the notice, which is never written again in place of a move.
const LookRow& opaque_row() {
  static const LookRow row = [] {
    LookRow r;
    r.fill(CellLook{U'\0', CellLook::no_foreground, 0, false});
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
  // Appends the cheapest bytes that bring the cursor to (row, column); `row_front` is what that row
  // shows, whose cells may be written again with the pen in force instead of a move.
  void move(Painter& p, const LookRow& row_front, int row, int column) const;

 private:
  void draw_row(Painter& p, LookRow& front, const LookRow& want, int row, bool try_shifts) const;
  // Draws the row by `plan`; gives up, leaving the row half drawn, once the bytes written reach
  // `give_up_at` (a plan on trial that can no longer be the shortest).
  void draw_row_with(Painter& p, LookRow& front, const LookRow& want, int row, RowPlan plan,
                     std::size_t give_up_at = std::string::npos) const;
  void put(Painter& p, LookRow& front, int row, int column, const CellLook& look) const;
  void set_pen(Painter& p, const CellLook& look) const;
  // The length of the bytes that write columns first..last of the row again as they are; none
  // when the pen in force does not show them or they are too many.
  std::optional<int> rewrite_length(const Painter& p, const LookRow& row_front, int first, int last) const;
  // Those bytes, once rewrite_length() has allowed them.
  static void append_rewrite(Painter& p, const LookRow& row_front, int first, int last);
  // The first column of the row's blank tail in one background; columns + 1 when it ends otherwise.
  int blank_tail(const LookRow& want) const;
  // The candidate moves, in the order in which they are preferred among moves of equal length.
  static Steps<Vertical> vertical_moves(int from, int to);
  Steps<Across> horizontal_moves(const Painter& p, const LookRow& row_front, int column) const;
  static void append_vertical(std::string& out, Vertical kind, int from, int to);
  static void append_across(Painter& p, const LookRow& row_front, Across kind, int from, int to);

  const RenderOptions& options_;
  Geometry g_;
  bool shortcuts_;
};

Steps<Vertical> Drawing::vertical_moves(int from, int to) {
  Steps<Vertical> moves;
  const int down = to - from;
  if (down == 0) {
    moves.add(Vertical::stay, 0);
    return moves;
  }
  moves.add(Vertical::to_row, sequence_length(to));
  if (down > 0) {
    // A line feed never scrolls here: it leaves a row above the target, which is on the terminal.
    if (down <= 3) moves.add(Vertical::line_feeds, down);
    moves.add(Vertical::down, sequence_length(down));
  } else {
    // A reverse index leaves a row below row 1, so it never scrolls either.
    if (down >= -2) moves.add(Vertical::reverse_indexes, 2 * -down);
    moves.add(Vertical::up, sequence_length(-down));
  }
  return moves;
}

Steps<Across> Drawing::horizontal_moves(const Painter& p, const LookRow& row_front, int column) const {
  Steps<Across> moves;
  const int from = p.at.column;  // 0 when unknown: only absolute moves and the carriage return
  if (from == column) {
    moves.add(Across::stay, 0);
    return moves;
  }
  moves.add(Across::to_column, sequence_length(column));
  if (column == 1) {
    moves.add(Across::carriage_return, 1);
  } else {
    moves.add(Across::return_forward, 1 + sequence_length(column - 1));
    if (auto again = rewrite_length(p, row_front, 1, column - 1))
      moves.add(Across::return_rewrite, 1 + *again);
  }
  if (from == 0) return moves;
  if (column > from) {
    moves.add(Across::forward, sequence_length(column - from));
    if (auto again = rewrite_length(p, row_front, from, column - 1)) moves.add(Across::rewrite, *again);
  } else {
    if (from - column <= 3) moves.add(Across::backspaces, from - column);
    moves.add(Across::back, sequence_length(from - column));
  }
  return moves;
}

void Drawing::append_vertical(std::string& out, Vertical kind, int from, int to) {
  switch (kind) {
    case Vertical::stay:
      break;
    case Vertical::to_row:
      append_sequence(out, to, 'd');
      break;
    case Vertical::line_feeds:
      out.append(static_cast<std::size_t>(to - from), '\n');
      break;
    case Vertical::down:
      append_sequence(out, to - from, 'B');
      break;
    case Vertical::reverse_indexes:
      for (int i = to; i < from; ++i) out += "\x1bM";
      break;
    case Vertical::up:
      append_sequence(out, from - to, 'A');
      break;
  }
}

void Drawing::append_across(Painter& p, const LookRow& row_front, Across kind, int from, int to) {
  switch (kind) {
    case Across::stay:
      break;
    case Across::to_column:
      append_sequence(p.out, to, 'G');
      break;
    case Across::carriage_return:
      p.out.push_back('\r');
      break;
    case Across::return_forward:
      p.out.push_back('\r');
      append_sequence(p.out, to - 1, 'C');
      break;
    case Across::return_rewrite:
      p.out.push_back('\r');
      append_rewrite(p, row_front, 1, to - 1);
      break;
    case Across::forward:
      append_sequence(p.out, to - from, 'C');
      break;
    case Across::rewrite:
      append_rewrite(p, row_front, from, to - 1);
      break;
    case Across::backspaces:
      p.out.append(static_cast<std::size_t>(from - to), '\b');
      break;
    case Across::back:
      append_sequence(p.out, from - to, 'D');
      break;
  }
}

void Drawing::move(Painter& p, const LookRow& row_front, int row, int column) const {
  if (p.at == TerminalCursor{row, column}) return;
  // The absolute move wins every tie; among the others the first of equal length.
  int best = cursor_position_length(row, column);
  std::optional<std::pair<Vertical, Across>> relative;
  if (p.at.row != 0) {
    const Steps<Across> horizontal = horizontal_moves(p, row_front, column);
    for (const auto& vertical : vertical_moves(p.at.row, row)) {
      for (const auto& across : horizontal) {
        if (vertical.length + across.length < best) {
          best = vertical.length + across.length;
          relative = std::pair{vertical.kind, across.kind};
        }
      }
    }
  }
  if (relative) {
    append_vertical(p.out, relative->first, p.at.row, row);
    append_across(p, row_front, relative->second, p.at.column, column);
  } else {
    append_cursor_position(p.out, row, column);
  }
  p.at = TerminalCursor{row, column};
}

std::optional<int> Drawing::rewrite_length(const Painter& p, const LookRow& row_front, int first,
                                           int last) const {
  if (!p.pen || last - first + 1 > static_cast<int>(longest_rewrite)) return std::nullopt;
  int length = 0;
  for (int column = first; column <= last; ++column) {
    const CellLook& look = row_front[static_cast<std::size_t>(column - 1)];
    if (!shows(*p.pen, look)) return std::nullopt;
    length += utf8_length(look.glyph);
  }
  if (length > static_cast<int>(longest_rewrite)) return std::nullopt;
  return length;
}

void Drawing::append_rewrite(Painter& p, const LookRow& row_front, int first, int last) {
  for (int column = first; column <= last; ++column)
    append_utf8(p.out, row_front[static_cast<std::size_t>(column - 1)].glyph);
}

void Drawing::set_pen(Painter& p, const CellLook& look) const {
  const Pen pen = pen_for(p.pen, look);
  append_sgr(p.out, p.pen, pen, options_.truecolor);
  p.pen = pen;
}

void Drawing::put(Painter& p, LookRow& front, int row, int column, const CellLook& look) const {
  move(p, front, row, column);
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
    move(p, front, row, column);
    const CellLook erased = blank_look(p.pen->background);
    const auto start = front.begin() + (column - 1);
    const auto end = front.begin() + g_.columns;
    if (plan.shift == Shift::delete_character) {
      p.out += "\x1b[P";
      std::move(start + 1, end, start);
      *(end - 1) = erased;
    } else {
      p.out += "\x1b[@";
      std::move_backward(start, end - 1, end);
      *start = erased;
    }
  }
  const int tail = plan.erase_tail ? blank_tail(want) : g_.columns + 1;
  for (; column <= g_.columns; ++column) {
    const auto index = static_cast<std::size_t>(column - 1);
    if (front[index] == want[index]) continue;
    if (p.out.size() >= give_up_at) return;
    if (column >= tail) {
      move(p, front, row, column);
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
  const bool erasable = g_.row_edits && blank_tail(want) <= g_.columns;
  if (erasable) plans[plan_count++] = RowPlan{Shift::none, true};
  if (try_shifts && g_.row_edits && p.pen && changes >= fewest_changes_for_shift) {
    for (Shift shift : {Shift::delete_character, Shift::insert_character}) {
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
  for (int row = 0; row < g_.rows; ++row) {
    const LookRow& looks = want[static_cast<std::size_t>(row)];
    glyphs += static_cast<std::size_t>(std::count_if(looks.begin(), looks.begin() + g_.columns,
                                                     [](const CellLook& look) { return !look.blank(); }));
  }
  return std::strlen("\x1b[H\x1b[2J") + glyphs;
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
  append_sgr(p.out, std::nullopt, clear, options_.truecolor);
  p.pen = clear;
  p.out += "\x1b[2J";
  for (auto& row : front) row.fill(blank_look(background));

  if (g_.notice) {
    const std::string notice = ScreenRenderer::size_notice(g_.terminal_rows, g_.terminal_columns);
    if (!notice.empty()) {
      move(p, opaque_row(), g_.terminal_rows, 1);
      p.out += notice;
      p.at.column = static_cast<int>(notice.size()) + 1;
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
         a.terminal_rows_ == b.terminal_rows_ && a.terminal_columns_ == b.terminal_columns_;
}

std::string ScreenRenderer::size_notice(int rows, int columns) {
  std::string notice = "zorbl-edit needs a terminal of " + std::to_string(screen_columns) + "x" +
                       std::to_string(screen_rows) + "; this one is " + std::to_string(columns) + "x" +
                       std::to_string(rows);
  // One column is left free, so that not even a terminal that wraps has a wrap waiting.
  notice.resize(std::min(notice.size(), static_cast<std::size_t>(std::max(columns - 1, 0))));
  return notice;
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
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (all || cells[column] != cells_[row][column])
        looks_[row][column] = look_of(cells[column], options_.utf8);
    }
    cells_[row] = cells;
  }
  return changed;
}

std::string ScreenRenderer::render(const console::ConsoleState& state) {
  const Geometry geometry = geometry_of(terminal_rows_, terminal_columns_);
  const Drawing drawing(options_, geometry, shortcuts_);
  const RowChanges changed = take_cells(state);
  const LookGrid& want = looks_;

  const int cursor_row = std::clamp(state.cursor_row, 1, screen_rows);
  const int cursor_column = std::clamp(state.cursor_column, 1, screen_columns);
  const bool show = state.cursor_visible && cursor_row <= geometry.rows && cursor_column <= geometry.columns;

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
    drawing.move(p, front_[static_cast<std::size_t>(cursor_row - 1)], cursor_row, cursor_column);
    if (cursor_shape_ != state.cursor_shape) {
      p.out += cursor_style(state.cursor_shape);
      cursor_shape_ = state.cursor_shape;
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
