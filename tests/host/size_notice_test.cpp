#include "host/size_notice.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(SizeNotice, NamesBothSizesAndFitsTheRow) {
  EXPECT_EQ(size_notice(20, 60), "zorbl-edit needs a terminal of 80x25; this one is 60x20");
  EXPECT_EQ(size_notice(20, 30), "zorbl-edit needs a terminal o");
  EXPECT_EQ(size_notice(20, 1), "");
}

}  // namespace
}  // namespace host
