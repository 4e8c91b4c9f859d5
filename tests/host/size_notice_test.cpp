#include "host/size_notice.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(SizeNotice, NamesBothSizesAndFitsTheRow) {
  EXPECT_EQ(size_notice(20, 60), "zorbl-edit needs a terminal of 80x25; this one is 60x20");
  EXPECT_EQ(size_notice(20, 30), "zorbl-edit needs 80x25");
  EXPECT_EQ(size_notice(20, 1), "8");
}

// Every width from one column up gets a notice no wider than the window, and the size needed is
// whole in it from 5 columns on; the window's own size goes first.
TEST(SizeNotice, FitsEveryWidthAndKeepsTheSizeItNeedsLongest) {
  struct Width {
    int columns;
    const char* notice;
  };
  const Width widths[] = {
      {100, "zorbl-edit needs a terminal of 80x25; this one is 100x20"},
      {57, "zorbl-edit needs a terminal of 80x25; this one is 57x20"},
      {55, "zorbl-edit needs a terminal of 80x25; this one is 55x20"},
      {54, "zorbl-edit needs a terminal of 80x25"},
      {49, "zorbl-edit needs a terminal of 80x25"},
      {36, "zorbl-edit needs a terminal of 80x25"},
      {35, "zorbl-edit needs 80x25"},
      {22, "zorbl-edit needs 80x25"},
      {21, "needs 80x25"},
      {11, "needs 80x25"},
      {10, "80x25"},
      {5, "80x25"},
      {4, "80x2"},
      {1, "8"},
  };
  for (const Width& width : widths) EXPECT_EQ(size_notice(20, width.columns), width.notice) << width.columns;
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
