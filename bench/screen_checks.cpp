/*
 * Compares rows of the emulated screen with exact text. Whole rows are checked through row_shows,
 * which builds the 80 characters a row must hold, so stray characters fail it; the track prompt is
 * matched as a prefix, because a typed digit may follow it.
 */
#include "bench/screen_checks.hpp"

#include <array>

namespace bench {

namespace {

struct Line {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<Line, 6> menu_lines{{
    {1, 1, " Z O R B L E T R O N I X    R E G I S T E R E D   S A V E G A M E    E D I T O R"},
    {5, 27, "1 - Select track"},
    {6, 27, "2 - Edit # of Hogs"},
    {7, 27, "3 - Select League"},
    {8, 27, "4 - Select regular/bonus race"},
    {11, 25, menu_last_text},
}};

// 36 characters, filling columns 1 to 36, so track_line_column is 37; the two must change
// together.
constexpr std::string_view track_prompt = "The # of track you wanna play (1-5):";

}  // namespace

bool row_shows(const Screen& screen, int row, int column, std::string_view text) {
  // Column 25 with 33 characters gives 24 + 33 + 23 = 80. The text must fit the row, or the
  // unsigned subtraction wraps.
  const std::string expected = std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text) +
                               std::string(static_cast<std::size_t>(81 - column) - text.size(), ' ');
  return screen.row_text(row) == expected;
}

bool menu_complete(const Screen& screen) {
  // The rows are drawn from the top, so the last one is looked at first.
  if (!row_shows(screen, 11, 25, menu_lines.back().text) || !row_shows(screen, 12, 1, "")) return false;
  for (const Line& line : menu_lines) {
    if (!row_shows(screen, line.row, line.column, line.text)) return false;
  }
  for (int row : {2, 3, 4, 9, 10}) {
    if (!row_shows(screen, row, 1, "")) return false;
  }
  return true;
}

bool menu_refusal_shown(const Screen& screen) {
  return row_shows(screen, 12, 1, "Try again!");
}

bool track_prompt_shown(const Screen& screen) {
  return screen.row_text(1).substr(0, track_prompt.size()) == track_prompt;
}

std::string typed_at_track_prompt(const Screen& screen) {
  return screen.text(1, track_line_column);
}

}  // namespace bench
