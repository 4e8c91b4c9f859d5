#pragma once
// The cursor moves of the renderer: of the ways to bring a terminal's cursor from where it is to a
// cell (an absolute position, a relative move, line feeds, a carriage return, backspaces, or the
// cells before the target written again), the one with the fewest bytes.

#include <optional>
#include <string>

#include "host/terminal/cell_look.hpp"
#include "host/terminal/sgr.hpp"

namespace host {

// The terminal's cursor as the renderer knows it; 0 stands for a coordinate it does not know.
struct TerminalCursor {
  int row = 0;
  int column = 0;
  friend constexpr bool operator==(TerminalCursor, TerminalCursor) = default;
};

// The terminal's state while one picture is drawn: the bytes so far, the cursor, the pen.
struct Painter {
  std::string out;
  TerminalCursor at;
  std::optional<Pen> pen;
};

// Appends the cheapest bytes that bring the cursor to (row, column); `row_front` is what that row
// shows, whose cells may be written again with the pen in force instead of a move.
void move_cursor(Painter& p, const LookRow& row_front, int row, int column);

}  // namespace host
