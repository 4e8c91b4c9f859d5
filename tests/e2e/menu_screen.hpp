#pragma once
// The title menu as the terminal shows it, and the checks the end-to-end tests share.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "tests/support/game_directory.hpp"
#include "tests/support/pty_session.hpp"

namespace e2e {

using testing_support::GameDirectory;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::VtermScreen;

inline constexpr const char* title_banner =
    " Z O R B L E T R O N I X    R E G I S T E R E D   S A V E G A M E    E D I T O R";
inline constexpr const char* menu_prompt = "Select an option (enter to quit):";

// A row's text filled with blanks to the grid's 80 columns.
inline std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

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
inline bool shows_menu(const VtermScreen& screen) {
  const auto rows = menu_rows();
  for (int r = 1; r <= 25; ++r) {
    if (screen.row_text(r, 1, 80) != rows[static_cast<std::size_t>(r - 1)]) return false;
  }
  return true;
}

// Whether some row of the terminal begins with `text`.
inline bool some_row_begins_with(const VtermScreen& screen, const std::string& text) {
  for (int r = 1; r <= screen.rows(); ++r) {
    if (screen.row_text(r).starts_with(text)) return true;
  }
  return false;
}

inline ::testing::AssertionResult wait_for_menu(PtySession& session) {
  return session.wait_until(shows_menu, "the menu screen");
}

// While the program is stopped, whoever has the terminal writes a line of its own on it, so that
// a repaint can be told from a screen left as it was; waits until it shows.
inline ::testing::AssertionResult another_program_writes(PtySession& session) {
  session.write_to_terminal("\r\nsomeone else's text\r\n");
  return session.wait_until(
      [](const VtermScreen& s) { return some_row_begins_with(s, "someone else's text"); }, "the other text");
}

// Whether every string the program sent (OSC, DCS) ends with ST (ESC \\), never the bell: mlterm
// drops the byte that follows a string ended by the bell.
inline ::testing::AssertionResult strings_end_with_st(std::string_view output) {
  for (std::size_t at = output.find('\x1b'); at != std::string_view::npos; at = output.find('\x1b', at + 1)) {
    if (at + 1 == output.size() || (output[at + 1] != ']' && output[at + 1] != 'P')) continue;
    const std::size_t end = output.find_first_of("\a\x1b", at + 2);
    if (end == std::string_view::npos || output[end] == '\a' || end + 1 == output.size() ||
        output[end + 1] != '\\') {
      return ::testing::AssertionFailure()
             << "a string not ended with ST: " << ::testing::PrintToString(output.substr(at, 24));
    }
    at = end;
  }
  return ::testing::AssertionSuccess();
}

// After the end of the run: the terminal's modes as before the start, the cursor shown, and what
// the next program writes appears in the terminal's own colours and wraps at the right margin.
// Writes on the screen, so it comes last.
inline ::testing::AssertionResult terminal_given_back(PtySession& session) {
  if (auto modes = session.modes_given_back(); !modes) return modes;
  // Switched on, switched off after: the keypad's application mode, the cursor's colour, bracketed
  // paste.
  const std::string& output = session.terminal_output();
  const auto undone_after = [&](std::string_view change, std::string_view undo) {
    const auto changed = output.rfind(change);
    return changed == std::string::npos ||
           (output.rfind(undo) != std::string::npos && output.rfind(undo) > changed);
  };
  if (!undone_after("\x1b[?1h\x1b=", "\x1b[?1l\x1b>"))
    return ::testing::AssertionFailure() << "the keypad is left in its application mode";
  // The program's colours are rgb:RR/GG/BB; the terminal's own comes back by OSC 112, or as the
  // terminal answered it (rgb:RRRR/GGGG/BBBB as a rule).
  std::size_t program_colour = std::string::npos, own_colour = std::string::npos;
  for (std::size_t at = output.find("\x1b]1"); at != std::string::npos; at = output.find("\x1b]1", at + 1)) {
    const std::string_view rest = std::string_view(output).substr(at);
    const bool program = rest.size() > 17 && rest.starts_with("\x1b]12;rgb:") && rest[11] == '/' &&
                         rest[14] == '/' && rest[17] == '\x1b';
    if (program) {
      program_colour = at;
    } else if (rest.starts_with("\x1b]112") || rest.starts_with("\x1b]12;")) {
      own_colour = at;
    }
  }
  if (program_colour != std::string::npos && (own_colour == std::string::npos || own_colour < program_colour))
    return ::testing::AssertionFailure() << "the cursor is left in the program's colour";
  if (!undone_after("\x1b[?2004h", "\x1b[?2004l"))
    return ::testing::AssertionFailure() << "bracketed paste is left on";
  if (auto strings = strings_end_with_st(output); !strings) return strings;
  const VtermScreen& screen = session.screen();
  if (!screen.cursor_visible()) return ::testing::AssertionFailure() << "the cursor is still hidden";
  session.write_to_terminal("\x1b[1;1H" + std::string(static_cast<std::size_t>(screen.columns()) + 1, '#'));
  auto wrapped = session.wait_until([](const VtermScreen& s) { return s.text(2, 1) == "#"; },
                                    "a line one longer than the window wrapped onto row 2");
  if (!wrapped) return wrapped;
  using Kind = testing_support::VtermScreen::Colour::Kind;
  if (screen.foreground(2, 1).kind != Kind::terminal_default ||
      screen.background(2, 1).kind != Kind::terminal_default) {
    return ::testing::AssertionFailure() << "text written after the end is not in the terminal's own colours";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
