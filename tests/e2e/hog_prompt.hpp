#pragma once
// The hog count's editor as the terminal shows it: its prompt on row 1, reached from the menu.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/config_file.hpp"
#include "tests/e2e/menu_screen.hpp"

namespace e2e {

inline const std::string hog_prompt = "The # of Hogs you want (0-255):";

// At the menu: opens the hog count's editor and waits for its prompt, with the cursor behind it.
inline ::testing::AssertionResult open_hog_prompt_from_menu(PtySession& session) {
  session.send("2");
  return session.wait_until(
      [](const VtermScreen& s) {
        return s.row_text(1) == padded(hog_prompt) && s.cursor_visible() && s.cursor_column() == 32;
      },
      "the hog prompt with the cursor behind it");
}

// The hog count the game file holds now.
inline std::uint8_t stored_hog_count(const GameDirectory& game) {
  return game.setting_byte(editor::field::hog_count);
}

}  // namespace e2e
