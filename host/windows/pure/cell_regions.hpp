#pragma once
// The parts of the console's window that a new picture changes, as the rectangles that the
// cell-by-cell output writes, one call each: the console then redraws only those cells (wine's
// console sends each cell written to the terminal again), as the escape sequences send only the
// cells that changed. Pure, tested on any system.

#include <span>
#include <vector>

#include "host/windows/pure/legacy_cells.hpp"

namespace host {

// A rectangle of cells, rows and columns counted from 0, both corners included.
struct CellRegion {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  friend constexpr bool operator==(const CellRegion&, const CellRegion&) = default;
};

// Unchanged cells between two changed ones of a row that a rectangle takes in rather than end there,
// and unchanged rows between two changed ones of the same columns: a call to the console costs more
// than a few cells written again (the exit screen's stars move along its border, a few cells apart).
inline constexpr int bridged_columns = 8;
inline constexpr int bridged_rows = 4;
// More rectangles than this are one: the smallest that holds every change (a new screen).
inline constexpr int most_regions = 8;

// Rectangles, top to bottom, that cover every cell where `before` and `after` (a window's cells row
// after row, `columns` to a row) differ, and nothing far from one. No rectangle for equal pictures;
// the whole window when `before` is not a picture of the same window (another size, or none).
std::vector<CellRegion> changed_regions(std::span<const LegacyCell> before, std::span<const LegacyCell> after,
                                        int columns);

}  // namespace host
