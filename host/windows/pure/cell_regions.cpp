/*
 * Compares two pictures row by row, gathers each row's differing cells into runs, and stacks runs
 * with the same columns into rectangles. Rows go top down, so a rectangle's bottom is the last row
 * it took in. Too many rectangles collapse into their common bounds.
 */
#include "host/windows/pure/cell_regions.hpp"

#include <algorithm>
#include <cstddef>

namespace host {

namespace {

// The spans of a row where cells changed, with short unchanged stretches taken in.
std::vector<CellRegion> changed_runs(std::span<const LegacyCell> before, std::span<const LegacyCell> after,
                                     int row, int columns) {
  std::vector<CellRegion> runs;
  const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
  for (int column = 0; column < columns; ++column) {
    const std::size_t at = start + static_cast<std::size_t>(column);
    if (before[at] == after[at]) continue;
    // Only the cells between the two changes count: after a change at column 3, one at 12 leaves 8
    // and joins the run, one at 13 starts another.
    if (!runs.empty() && column - runs.back().right - 1 <= bridged_columns) {
      runs.back().right = column;
    } else {
      runs.push_back(CellRegion{row, column, row, column});
    }
  }
  return runs;
}

// Needs at least one region: front() of an empty vector is undefined.
CellRegion bounds_of(const std::vector<CellRegion>& regions) {
  CellRegion bounds = regions.front();
  for (const CellRegion& region : regions) {
    bounds.top = std::min(bounds.top, region.top);
    bounds.left = std::min(bounds.left, region.left);
    bounds.bottom = std::max(bounds.bottom, region.bottom);
    bounds.right = std::max(bounds.right, region.right);
  }
  return bounds;
}

}  // namespace

std::vector<CellRegion> changed_regions(std::span<const LegacyCell> before, std::span<const LegacyCell> after,
                                        int columns) {
  if (columns <= 0 || after.empty()) return {};
  const int rows = static_cast<int>(after.size() / static_cast<std::size_t>(columns));
  // Past this check one index fits both spans.
  if (before.size() != after.size()) return {CellRegion{0, 0, rows - 1, columns - 1}};

  std::vector<CellRegion> regions;
  for (int row = 0; row < rows; ++row) {
    for (const CellRegion& run : changed_runs(before, after, row, columns)) {
      // A run under a rectangle of the same columns, close enough above, lengthens it.
      const auto above = std::find_if(regions.begin(), regions.end(), [&](const CellRegion& region) {
        // A rectangle ending at row 2 still takes a run at row 7 (4 rows between), but not one at
        // row 8.
        return region.left == run.left && region.right == run.right &&
               row - region.bottom - 1 <= bridged_rows;
      });
      if (above != regions.end()) {
        above->bottom = row;
      } else {
        regions.push_back(run);
      }
    }
  }
  if (static_cast<int>(regions.size()) > most_regions) return {bounds_of(regions)};
  return regions;
}

}  // namespace host
