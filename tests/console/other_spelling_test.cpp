// Which entry stands for a name missing as spelled: the same choice on every platform, whatever
// order the directory lists its entries in.

#include "console/other_spelling.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct SpellingCase {
  const char* name;
  std::string wanted;
  std::vector<std::string> entries;
  std::optional<std::string> chosen;
};

TEST(OtherSpelling, FirstInByteOrderOfTheEntriesThatMatchWithoutCase) {
  const SpellingCase cases[] = {
      {"capitals", "zorbl.cfg", {"readme.txt", "ZORBL.CFG"}, "ZORBL.CFG"},
      {"a capital initial", "zorbl.cfg", {"Zorbl.cfg"}, "Zorbl.cfg"},
      {"any mixture", "zorbl.cfg", {"zORBL.cFG"}, "zORBL.cFG"},
      {"capitals before small letters", "zorbl.cfg", {"zorbl.CFG", "Zorbl.cfg", "ZORBL.CFG"}, "ZORBL.CFG"},
      {"byte order, not the listing's", "zorbl.cfg", {"zOrbl.cfg", "zoRbl.cfg"}, "zOrbl.cfg"},
      {"the name as spelled is not another spelling", "zorbl.cfg", {"zorbl.cfg"}, std::nullopt},
      {"beside the name as spelled, the other", "zorbl.cfg", {"zorbl.cfg", "ZORBL.CFG"}, "ZORBL.CFG"},
      {"no match", "zorbl.cfg", {"zorbl.cfg.bak", "zorbl", "zorbl.cf", ".", ".."}, std::nullopt},
      // Only A to Z fold: letters outside ASCII are other characters, as they were on the PC.
      {"no folding beyond ASCII", "z\xc3\xb6rbl.cfg", {"Z\xc3\x96RBL.CFG"}, std::nullopt},  // zörbl, ZÖRBL
      {"other letters fold beside it", "z\xc3\xb6rbl.cfg", {"Z\xc3\xb6RBL.CFG"}, "Z\xc3\xb6RBL.CFG"},
      {"the Kelvin sign is no K", "korbl.cfg", {"\xe2\x84\xaaorbl.cfg"}, std::nullopt},
      {"nothing listed", "zorbl.cfg", {}, std::nullopt},
  };
  for (const SpellingCase& c : cases) {
    EXPECT_EQ(console::other_spelling(c.wanted, c.entries), c.chosen) << c.name;
    // In whatever order the directory lists them.
    std::vector<std::string> reversed(c.entries.rbegin(), c.entries.rend());
    EXPECT_EQ(console::other_spelling(c.wanted, reversed), c.chosen) << c.name << ", listed backwards";
  }
}

}  // namespace
