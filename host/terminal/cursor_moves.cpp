#include "host/terminal/cursor_moves.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "host/terminal/utf8.hpp"

namespace host {

namespace {

// The longest cursor move, "\x1b[25;80H", is 8 bytes, so writing more cells again never pays.
constexpr std::size_t longest_rewrite = 8;

// Whether a cell drawn with this pen shows this look.
bool shows(const Pen& pen, const CellLook& look) {
  if (look.blank()) return pen.background == look.background;
  return pen == Pen{look.foreground, look.background, look.blink};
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

// The length of the bytes that write columns first..last of the row again as they are; none when
// the pen in force does not show them or they are too many.
std::optional<int> rewrite_length(const Painter& p, const LookRow& row_front, int first, int last) {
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

// Those bytes, once rewrite_length() has allowed them.
void append_rewrite(Painter& p, const LookRow& row_front, int first, int last) {
  for (int column = first; column <= last; ++column)
    append_utf8(p.out, row_front[static_cast<std::size_t>(column - 1)].glyph);
}

// The candidate moves, in the order in which they are preferred among moves of equal length.
Steps<Vertical> vertical_moves(int from, int to) {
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

Steps<Across> horizontal_moves(const Painter& p, const LookRow& row_front, int column) {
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

void append_vertical(std::string& out, Vertical kind, int from, int to) {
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

void append_across(Painter& p, const LookRow& row_front, Across kind, int from, int to) {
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

}  // namespace

void move_cursor(Painter& p, const LookRow& row_front, int row, int column) {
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

}  // namespace host
