#include "host/cursor_sequences.hpp"

namespace host {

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

}  // namespace host
