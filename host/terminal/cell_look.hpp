#pragma once
// What a cell of the grid shows on a terminal, as the renderer compares and draws it.

#include <array>
#include <cstdint>

#include "console/console_state.hpp"

namespace host {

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

using LookRow = std::array<CellLook, console::screen_columns>;
using LookGrid = std::array<LookRow, console::screen_rows>;

}  // namespace host
