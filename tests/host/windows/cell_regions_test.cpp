// The rectangles that the cell-by-cell output writes: nothing for an unchanged picture, the whole
// window for a new one, the changed cells with short gaps taken in, and for the exit screen's
// frames a few rectangles along its border that cover every changed cell.

#include "host/windows/pure/cell_regions.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "console/console.hpp"
#include "editor/exit_screen.hpp"
#include "tests/support/memory_host.hpp"

namespace {

using host::CellRegion;
using host::LegacyCell;

constexpr int rows = 25;
constexpr int columns = 80;

std::vector<LegacyCell> blank_window() {
  return std::vector<LegacyCell>(rows * columns);
}

void change(std::vector<LegacyCell>& cells, int row, int column) {
  cells[static_cast<std::size_t>(row * columns + column)].glyph = u'*';
}

bool covers(const std::vector<CellRegion>& regions, int row, int column) {
  for (const CellRegion& r : regions) {
    if (row >= r.top && row <= r.bottom && column >= r.left && column <= r.right) return true;
  }
  return false;
}

TEST(WindowsCellRegions, AnUnchangedPictureWritesNothing) {
  EXPECT_TRUE(host::changed_regions(blank_window(), blank_window(), columns).empty());
}

TEST(WindowsCellRegions, ANewWindowIsWrittenWhole) {
  const CellRegion whole{0, 0, rows - 1, columns - 1};
  EXPECT_EQ(host::changed_regions({}, blank_window(), columns), std::vector<CellRegion>{whole});
  // The window changed its size: the last picture is no guide to what it shows.
  const std::vector<LegacyCell> smaller(24 * columns);
  EXPECT_EQ(host::changed_regions(smaller, blank_window(), columns), std::vector<CellRegion>{whole});
}

TEST(WindowsCellRegions, ChangesAFewCellsApartAreOneRectangleAndFarApartTwo) {
  struct Case {
    std::vector<std::pair<int, int>> changed;
    std::vector<CellRegion> regions;
  };
  const Case cases[] = {
      {{{3, 7}}, {{3, 7, 3, 7}}},
      // Eight unchanged cells between two changes are taken in; nine are not.
      {{{0, 10}, {0, 19}}, {{0, 10, 0, 19}}},
      {{{0, 10}, {0, 20}}, {{0, 10, 0, 10}, {0, 20, 0, 20}}},
      // The same columns a few rows apart: one rectangle down; five unchanged rows apart: two.
      {{{2, 0}, {3, 0}, {7, 0}}, {{2, 0, 7, 0}}},
      {{{2, 0}, {8, 0}}, {{2, 0, 2, 0}, {8, 0, 8, 0}}},
      // Other columns below are a rectangle of their own.
      {{{2, 0}, {3, 1}}, {{2, 0, 2, 0}, {3, 1, 3, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<LegacyCell> after = blank_window();
    for (const auto& [row, column] : c.changed) change(after, row, column);
    EXPECT_EQ(host::changed_regions(blank_window(), after, columns), c.regions)
        << "first change at " << c.changed.front().first << "," << c.changed.front().second;
  }
}

TEST(WindowsCellRegions, ManyScatteredChangesAreTheSmallestRectangleThatHoldsThem) {
  std::vector<LegacyCell> after = blank_window();
  for (int row = 2; row < 2 + 2 * (host::most_regions + 1); row += 2) change(after, row, row * 3);
  const auto regions = host::changed_regions(blank_window(), after, columns);
  const int last = 2 * host::most_regions + 2;
  EXPECT_EQ(regions, (std::vector<CellRegion>{{2, 6, last, last * 3}}));
}

// The frames of the real exit screen, as the cell-by-cell output sees them one after the other.
TEST(WindowsCellRegions, TheExitScreensFramesAreAFewRectanglesAlongItsBorder) {
  testing_support::MemoryRun run;
  run.flags = console::ConsoleFlags{true, true};
  run.keys.type("x");
  run.keys.polls_before_ready = 12;
  console::Console con(run.ports());
  con.run(editor::run_exit_screen);
  ASSERT_GE(run.display.frames.size(), 10u);

  for (std::size_t i = 1; i < run.display.frames.size(); ++i) {
    const auto before = host::legacy_cells(run.display.frames[i - 1], rows, columns);
    const auto after = host::legacy_cells(run.display.frames[i], rows, columns);
    const auto regions = host::changed_regions(before, after, columns);
    int changed = 0;
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        if (before[static_cast<std::size_t>(row * columns + column)] ==
            after[static_cast<std::size_t>(row * columns + column)])
          continue;
        ++changed;
        EXPECT_TRUE(covers(regions, row, column))
            << "frame " << i << ": row " << row << ", column " << column;
      }
    }
    int written = 0;
    for (const CellRegion& r : regions) written += (r.bottom - r.top + 1) * (r.right - r.left + 1);
    EXPECT_GT(changed, 0) << "frame " << i;
    // The stars' two rows and two columns: four rectangles, a tenth of the window.
    EXPECT_LE(regions.size(), 4u) << "frame " << i;
    EXPECT_LE(written, rows * columns / 10) << "frame " << i << ": " << changed << " cells changed";
  }
}

}  // namespace
