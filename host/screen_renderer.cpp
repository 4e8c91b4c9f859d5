#include "host/screen_renderer.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "host/cp437.hpp"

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

// A control sequence with one count or coordinate, which is left out when it is 1 (the default).
std::string sequence(int number, char final) {
  std::string s = "\x1b[";
  if (number != 1) s += std::to_string(number);
  s.push_back(final);
  return s;
}

std::string cursor_position(int row, int column) {
  std::string s = "\x1b[";
  if (row != 1 || column != 1) s += std::to_string(row);
  if (column != 1) {
    s.push_back(';');
    s += std::to_string(column);
  }
  s.push_back('H');
  return s;
}

const char* cursor_style(console::CursorShape shape) {
  switch (shape) {
    case console::CursorShape::underline:
      return "\x1b[4 q";
    case console::CursorShape::half_block:
      // Terminals have no half block; a block is the nearest.
      return "\x1b[2 q";
    case console::CursorShape::user:
      break;
  }
  return "\x1b[0 q";
}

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
  Drawing(const RenderOptions& options, const Geometry& geometry) : options_(options), g_(geometry) {}

  // Clears the terminal and draws every cell that differs from the cleared one.
  void repaint(Painter& p, LookGrid& front, const LookGrid& want) const;
  // Draws the cells of `want` that differ from `front`.
  void update(Painter& p, LookGrid& front, const LookGrid& want) const;
  // Appends the cheapest bytes that bring the cursor to (row, column); `row_front` is what that row
  // shows, whose cells may be written again with the pen in force instead of a move.
  void move(Painter& p, const LookRow& row_front, int row, int column) const;

 private:
  void draw_row(Painter& p, LookRow& front, const LookRow& want, int row, bool try_shifts) const;
  void draw_row_with(Painter& p, LookRow& front, const LookRow& want, int row, RowPlan plan) const;
  void put(Painter& p, LookRow& front, int row, int column, const CellLook& look) const;
  void set_pen(Painter& p, const CellLook& look) const;
  // The bytes that write columns first..last of the row again as they are, or nothing when the
  // pen in force does not show them or they are too many.
  std::optional<std::string> rewrite(const Painter& p, const LookRow& row_front, int first, int last) const;
  // The first column of the row's blank tail in one background; columns + 1 when it ends otherwise.
  int blank_tail(const LookRow& want) const;
  std::vector<std::string> vertical_moves(int from, int to) const;
  std::vector<std::string> horizontal_moves(const Painter& p, const LookRow& row_front, int column) const;

  const RenderOptions& options_;
  Geometry g_;
};

std::vector<std::string> Drawing::vertical_moves(int from, int to) const {
  const int down = to - from;
  if (down == 0) return {""};
  std::vector<std::string> moves{sequence(to, 'd')};
  if (down > 0) {
    // A line feed never scrolls here: it leaves a row above the target, which is on the terminal.
    if (down <= 3) moves.emplace_back(static_cast<std::size_t>(down), '\n');
    moves.push_back(sequence(down, 'B'));
  } else {
    // A reverse index leaves a row below row 1, so it never scrolls either.
    if (down >= -2) {
      std::string reverse_index;
      for (int i = 0; i < -down; ++i) reverse_index += "\x1bM";
      moves.push_back(reverse_index);
    }
    moves.push_back(sequence(-down, 'A'));
  }
  return moves;
}

std::vector<std::string> Drawing::horizontal_moves(const Painter& p, const LookRow& row_front,
                                                   int column) const {
  const int from = p.at.column;  // 0 when unknown: only absolute moves and the carriage return
  if (from == column) return {""};
  std::vector<std::string> moves{sequence(column, 'G')};
  if (column == 1) {
    moves.emplace_back("\r");
  } else {
    moves.push_back("\r" + sequence(column - 1, 'C'));
    if (auto again = rewrite(p, row_front, 1, column - 1)) moves.push_back("\r" + *again);
  }
  if (from == 0) return moves;
  if (column > from) {
    moves.push_back(sequence(column - from, 'C'));
    if (auto again = rewrite(p, row_front, from, column - 1)) moves.push_back(*again);
  } else {
    if (from - column <= 3) moves.emplace_back(static_cast<std::size_t>(from - column), '\b');
    moves.push_back(sequence(from - column, 'D'));
  }
  return moves;
}

void Drawing::move(Painter& p, const LookRow& row_front, int row, int column) const {
  if (p.at == TerminalCursor{row, column}) return;
  std::string best = cursor_position(row, column);
  if (p.at.row != 0) {
    const auto horizontal = horizontal_moves(p, row_front, column);
    for (const auto& vertical : vertical_moves(p.at.row, row)) {
      for (const auto& across : horizontal) {
        if (vertical.size() + across.size() < best.size()) best = vertical + across;
      }
    }
  }
  p.out += best;
  p.at = TerminalCursor{row, column};
}

std::optional<std::string> Drawing::rewrite(const Painter& p, const LookRow& row_front, int first,
                                            int last) const {
  if (!p.pen || last - first + 1 > static_cast<int>(longest_rewrite)) return std::nullopt;
  std::string bytes;
  for (int column = first; column <= last; ++column) {
    const CellLook& look = row_front[static_cast<std::size_t>(column - 1)];
    if (!shows(*p.pen, look)) return std::nullopt;
    append_utf8(bytes, look.glyph);
  }
  if (bytes.size() > longest_rewrite) return std::nullopt;
  return bytes;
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

void Drawing::draw_row_with(Painter& p, LookRow& front, const LookRow& want, int row, RowPlan plan) const {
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

  std::vector<RowPlan> plans{RowPlan{}};
  const bool erasable = g_.row_edits && blank_tail(want) <= g_.columns;
  if (erasable) plans.push_back(RowPlan{Shift::none, true});
  if (try_shifts && g_.row_edits && p.pen && changes >= fewest_changes_for_shift) {
    for (Shift shift : {Shift::delete_character, Shift::insert_character}) {
      plans.push_back(RowPlan{shift, false});
      if (erasable) plans.push_back(RowPlan{shift, true});
    }
  }
  if (plans.size() == 1) {
    draw_row_with(p, front, want, row, plans.front());
    return;
  }
  // Each plan is drawn on its own, and the one with the fewest bytes is kept.
  std::optional<Painter> best;
  LookRow best_front{};
  for (const RowPlan& plan : plans) {
    Painter trial{std::string{}, p.at, p.pen};
    LookRow trial_front = front;
    draw_row_with(trial, trial_front, want, row, plan);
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

void Drawing::update(Painter& p, LookGrid& front, const LookGrid& want) const {
  for (int row = 1; row <= g_.rows; ++row) {
    const auto index = static_cast<std::size_t>(row - 1);
    draw_row(p, front[index], want[index], row, true);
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

std::string ScreenRenderer::size_notice(int rows, int columns) {
  std::string notice = "zorbl-edit needs a terminal of " + std::to_string(screen_columns) + "x" +
                       std::to_string(screen_rows) + "; this one is " + std::to_string(columns) + "x" +
                       std::to_string(rows);
  // One column is left free, so that not even a terminal that wraps has a wrap waiting.
  notice.resize(std::min(notice.size(), static_cast<std::size_t>(std::max(columns - 1, 0))));
  return notice;
}

std::string ScreenRenderer::render(const console::ConsoleState& state) {
  const Geometry geometry = geometry_of(terminal_rows_, terminal_columns_);
  const Drawing drawing(options_, geometry);

  LookGrid want;
  for (std::size_t row = 0; row < want.size(); ++row) {
    for (std::size_t column = 0; column < want[row].size(); ++column) {
      want[row][column] = look_of(state.cells[row][column], options_.utf8);
    }
  }
  const int cursor_row = std::clamp(state.cursor_row, 1, screen_rows);
  const int cursor_column = std::clamp(state.cursor_column, 1, screen_columns);
  const bool show = state.cursor_visible && cursor_row <= geometry.rows && cursor_column <= geometry.columns;

  Painter p{std::string{}, at_, pen_};
  // A cursor that goes away goes first, so that it is not seen running over the drawing.
  if (!show && cursor_shown_ != false) {
    p.out += "\x1b[?25l";
    cursor_shown_ = false;
  }

  if (!valid_) {
    drawing.repaint(p, front_, want);
    valid_ = true;
  } else {
    LookGrid updated = front_;
    Painter incremental = p;
    drawing.update(incremental, updated, want);
    if (incremental.out.size() > p.out.size() + repaint_worth_trying) {
      LookGrid repainted;
      Painter full = p;
      drawing.repaint(full, repainted, want);
      if (full.out.size() < incremental.out.size()) {
        incremental = std::move(full);
        updated = repainted;
      }
    }
    p = std::move(incremental);
    front_ = updated;
  }

  if (show) {
    drawing.move(p, front_[static_cast<std::size_t>(cursor_row - 1)], cursor_row, cursor_column);
    if (cursor_shape_ != state.cursor_shape) {
      p.out += cursor_style(state.cursor_shape);
      cursor_shape_ = state.cursor_shape;
    }
    if (cursor_shown_ != true) {
      p.out += "\x1b[?25h";
      cursor_shown_ = true;
    }
  }
  at_ = p.at;
  pen_ = p.pen;

  if (p.out.empty()) return {};
  if (options_.synchronized) return "\x1b[?2026h" + p.out + "\x1b[?2026l";
  return std::move(p.out);
}

}  // namespace host
