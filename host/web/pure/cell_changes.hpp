#pragma once
// The picture as the page's cell painter takes it: the cells that changed since the last picture
// (each one's glyph and attribute) and the cursor. The page keeps the grid and draws only these
// cells; no terminal emulation stands in between. Pure, so that it is tested natively.

#include <array>
#include <cstdint>
#include <vector>

#include "console/console_state.hpp"

namespace host {

// One picture's changes, as 16-bit words: first the cursor (its shape: 0 hidden, 1 an underline,
// 2 the lower half of the cell; then its row and column, 1-based), then three words for each
// changed cell: its place (row * 80 + column, 0-based), the Unicode glyph of its code page 437
// byte, its PC attribute (bits 0-3 the foreground, 4-6 the background, 7 blink).
namespace cell_changes {
inline constexpr std::size_t cursor_words = 3;
inline constexpr std::size_t words_per_cell = 3;
enum CursorShapeWord : std::uint16_t { hidden = 0, underline = 1, half_block = 2 };
}  // namespace cell_changes

class CellChanges {
 public:
  // The changes from the last picture to `state`; empty when nothing changed, cursor included.
  // The first picture, and the first after forget(), holds every cell.
  std::vector<std::uint16_t> take(const console::ConsoleState& state);
  // What the page shows is not known any more: the next picture holds every cell.
  void forget() { known_ = false; }

 private:
  std::array<std::array<console::Cell, console::screen_columns>, console::screen_rows> front_{};
  std::array<std::uint16_t, cell_changes::cursor_words> cursor_{};
  bool known_ = false;
};

}  // namespace host
