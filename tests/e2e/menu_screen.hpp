#pragma once
// The title menu as the terminal shows it, and the checks the end-to-end tests share.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/pty_session.hpp"
#include "tests/support/temp_dir.hpp"

namespace e2e {

using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::TerminalEmulator;

inline constexpr const char* title_banner =
    " Z O R B L E T R O N I X    R E G I S T E R E D   S A V E G A M E    E D I T O R";
inline constexpr const char* menu_prompt = "Select an option (enter to quit):";

// The 25 rows of the menu screen, 80 columns each.
inline std::array<std::string, 25> menu_rows() {
  std::array<std::string, 25> rows;
  rows.fill(std::string(80, ' '));
  rows[0] = title_banner;
  auto place = [&](int row, int column, std::string_view text) {
    rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1), text.size(), text);
  };
  place(5, 27, "1 - Select track ");
  place(6, 27, "2 - Edit # of Hogs");
  place(7, 27, "3 - Select League");
  place(8, 27, "4 - Select regular/bonus race");
  place(11, 25, menu_prompt);
  return rows;
}

// Whether the terminal shows the menu screen's text, every cell of the 80x25 at the top left.
inline bool shows_menu(const TerminalEmulator& screen) {
  const auto rows = menu_rows();
  for (int r = 1; r <= 25; ++r) {
    if (screen.row_text(r, 1, 80) != rows[static_cast<std::size_t>(r - 1)]) return false;
  }
  return true;
}

// Whether some row of the terminal begins with `text`.
inline bool some_row_begins_with(const TerminalEmulator& screen, const std::string& text) {
  for (int r = 1; r <= screen.rows(); ++r) {
    if (screen.row_text(r).starts_with(text)) return true;
  }
  return false;
}

inline ::testing::AssertionResult wait_for_menu(PtySession& session) {
  return session.wait_until(shows_menu, "the menu screen");
}

// After the end of the run: the terminal's modes as before the start, the cursor shown, and what
// the next program writes appears in the terminal's own colours and wraps at the right margin.
// Writes on the screen, so it comes last.
inline ::testing::AssertionResult terminal_given_back(PtySession& session) {
  if (auto modes = session.modes_given_back(); !modes) return modes;
  const TerminalEmulator& screen = session.screen();
  if (!screen.cursor_visible()) return ::testing::AssertionFailure() << "the cursor is still hidden";
  session.write_to_terminal("\x1b[1;1H" + std::string(static_cast<std::size_t>(screen.columns()) + 1, '#'));
  auto wrapped = session.wait_until([](const TerminalEmulator& s) { return s.cell_text(2, 1) == "#"; },
                                    "a line one longer than the window wrapped onto row 2");
  if (!wrapped) return wrapped;
  using Kind = testing_support::TerminalColour::Kind;
  if (screen.foreground(2, 1).kind != Kind::terminal_default ||
      screen.background(2, 1).kind != Kind::terminal_default) {
    return ::testing::AssertionFailure() << "text written after the end is not in the terminal's own colours";
  }
  return ::testing::AssertionSuccess();
}

// A run in a fresh directory holding the sample game file.
struct GameDirectory {
  testing_support::TempDir directory;
  GameDirectory() { directory.write_file("zorbl.cfg", testing_support::sample_config()); }

  PtyOptions options() const {
    PtyOptions options;
    options.working_directory = directory.path();
    return options;
  }
};

}  // namespace e2e
