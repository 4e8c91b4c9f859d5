#include "host/terminal/size_notice.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(SizeNotice, NamesBothSizesAndFitsTheRow) {
  EXPECT_EQ(size_notice(20, 60), "zorbl-edit needs a terminal of 80x25; this one is 60x20");
  EXPECT_EQ(size_notice(25, 49), "zorbl-edit needs 80x25; this one is 49x25");
  EXPECT_EQ(size_notice(20, 1), "8");
}

// Every width from one column up gets a notice no wider than the window, and the size needed is
// whole in it from 5 columns on; the window's own size stays as long as it fits beside it.
TEST(SizeNotice, FitsEveryWidthAndKeepsTheWindowsSizeWhileItFits) {
  struct Width {
    int columns;
    int rows;
    const char* notice;
  };
  const Width widths[] = {
      {100, 20, "zorbl-edit needs a terminal of 80x25; this one is 100x20"},
      {57, 20, "zorbl-edit needs a terminal of 80x25; this one is 57x20"},
      {55, 20, "zorbl-edit needs a terminal of 80x25; this one is 55x20"},
      {54, 20, "zorbl-edit needs 80x25; this one is 54x20"},
      {49, 25, "zorbl-edit needs 80x25; this one is 49x25"},
      {41, 25, "zorbl-edit needs 80x25; this one is 41x25"},
      {40, 25, "zorbl-edit needs 80x25, has 40x25"},
      {33, 25, "zorbl-edit needs 80x25, has 33x25"},
      {32, 25, "needs 80x25, has 32x25"},
      {22, 25, "needs 80x25, has 22x25"},
      {21, 9, "needs 80x25, has 21x9"},
      {21, 25, "needs 80x25"},
      {11, 25, "needs 80x25"},
      {10, 25, "80x25"},
      {5, 25, "80x25"},
      {4, 25, "80x2"},
      {1, 25, "8"},
  };
  for (const Width& width : widths)
    EXPECT_EQ(size_notice(width.rows, width.columns), width.notice) << width.columns << "x" << width.rows;
  for (int columns = 1; columns <= 120; ++columns) {
    const std::string notice = size_notice(20, columns);
    EXPECT_FALSE(notice.empty()) << columns;
    EXPECT_LE(notice.size(), static_cast<std::size_t>(columns)) << columns;
    if (columns >= 5) {
      EXPECT_NE(notice.find("80x25"), std::string::npos) << columns;
    }
  }
}

}  // namespace
}  // namespace host
