/*
 * Checks how fit_to_width breaks text into lines, first against a table of exact results, then by
 * measuring each line of a long text broken at the default width. Continuation lines start with
 * two blanks.
 */
#include "app/message_width.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Fit {
  const char* title;
  std::string text;
  std::size_t columns;
  std::string fitted;
};

TEST(FitToWidth, BreaksLongLinesAtABlankThatFits) {
  // The indent counts towards the width: at 8 columns "  dd ee" takes 7, and adding " ff" would
  // make 10, so "ff" gets its own line.
  const Fit fits[] = {
      {"short line stays", "zorbl-edit: zorbl.cfg: Disk full\n", 79, "zorbl-edit: zorbl.cfg: Disk full\n"},
      {"exactly the width", std::string(9, 'x') + " " + std::string(9, 'y'), 19,
       std::string(9, 'x') + " " + std::string(9, 'y')},
      {"one past the width", "aaaa bbbb cccc", 13, "aaaa bbbb\n  cccc"},
      {"several parts", "aa bb cc dd ee ff", 8, "aa bb cc\n  dd ee\n  ff"},
      {"each line apart", "aaaa bbbb cccc\nshort\n", 10, "aaaa bbbb\n  cccc\nshort\n"},
      {"blanks at the break dropped", "aaaa   bbbb", 6, "aaaa\n  bbbb"},
      {"outside the quotes first", "cannot enter 'C:\\Zorbl Game\\': Not found", 20,
       "cannot enter\n  'C:\\Zorbl Game\\':\n  Not found"},
      {"inside the quotes where nothing else fits", "'aaa bbb ccc ddd'", 10, "'aaa bbb\n  ccc ddd'"},
      {"a word longer than the line stays whole", "go " + std::string(20, 'p') + " on", 10,
       "go\n  " + std::string(20, 'p') + "\n  on"},
      {"one long word alone", std::string(30, 'w'), 10, std::string(30, 'w')},
      // Characters, not bytes: "é" is one column.
      {"UTF-8 counted as characters", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 6,
       "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9"},
      {"empty", "", 79, ""},
  };
  for (const Fit& fit : fits) EXPECT_EQ(app::fit_to_width(fit.text, fit.columns), fit.fitted) << fit.title;
}

TEST(FitToWidth, EveryPartFitsWhereItsWordsDo) {
  std::string text = "zorbl-edit:";
  // Gives one line of 421 characters: 11, then ten words of 6 and fifty of 7, blanks included.
  for (int i = 0; i < 60; ++i) text += " word" + std::to_string(i);
  const std::string fitted = app::fit_to_width(text);
  std::size_t lines = 0;
  for (std::size_t start = 0; start < fitted.size();) {
    // The last line has no newline, so find gives npos and min turns it into the text's end. Bytes
    // equal columns here because the text is ASCII.
    const std::size_t end = std::min(fitted.find('\n', start), fitted.size());
    EXPECT_LE(end - start, app::message_columns) << fitted.substr(start, end - start);
    ++lines;
    start = end + 1;
  }
  // An empty result would skip the loop and its width check; this catches it.
  EXPECT_GT(lines, 1u);
}

}  // namespace
