#include "editor/setting_editor.hpp"

#include <array>

#include "console/number_to_byte.hpp"
#include "editor/config_file.hpp"

namespace editor {

namespace {

constexpr int choice_column = 10;

constexpr std::array<std::string_view, 3> league_lines{
    "              1 - Bronze League",
    "              2 - Silver League",
    "              3 - Gold League",
};

constexpr std::array<std::string_view, 2> race_lines{
    "               1 - Regular Race",
    "               2 - bonus Race",
};

// The choices by name, in the order of the choice lines above.
constexpr std::array<std::string_view, 3> league_names{"bronze", "silver", "gold"};
constexpr std::array<std::string_view, 2> race_names{"regular", "bonus"};

constexpr float as_typed(float value) {
  return value;
}

// The game keeps 0 for a regular race and 3 for a bonus race.
constexpr float race_type_byte(float value) {
  return value == 1.0f ? 0.0f : 3.0f;
}

// The four editors differ only in these rows.
// clang-format off
constexpr std::array<Setting, 4> settings{
    Setting{"1", {}, 1, "The # of track you wanna play (1-5):", 1, 5, "Try again!", as_typed, field::track,
            "track"},
    Setting{"2", {}, 1, "The # of Hogs you want (0-255):", 0, 255, "try again!", as_typed, field::hog_count,
            "hogs"},
    Setting{"3", league_lines, 20, "Select the league you wanna play (1-3):", 1, 3, "try again!", as_typed,
            field::league, "league", league_names},
    Setting{"4", race_lines, 15, "Select the type of race you wanna play (1-2):", 1, 2, "try again!",
            race_type_byte, field::race_type, "race", race_names},
};
// clang-format on

}  // namespace

const Setting* setting_of(std::string_view key) {
  for (const Setting& setting : settings) {
    if (setting.key == key) return &setting;
  }
  return nullptr;
}

std::span<const Setting> all_settings() {
  return settings;
}

std::uint8_t stored_byte(const Setting& setting, float accepted) {
  // The value accepted lies in the setting's range, within 0..255, and so does the whole number
  // it rounds to: it is the byte.
  return static_cast<std::uint8_t>(console::round_to_int(setting.stored_value(accepted)));
}

void edit_setting(console::Console& con, const Setting& setting) {
  con.clear_screen();
  for (std::string_view line : setting.choice_lines) {
    con.tab_to(choice_column);
    con.write_line(console::Text(line));
  }
  if (!setting.choice_lines.empty()) con.write_line("");
  if (setting.prompt_column != 1) con.tab_to(setting.prompt_column);

  const float value = con.prompt_number(console::Text(setting.prompt));
  // The range is checked on the number as typed, before any rounding: 5.2 is no track, 4.6 is.
  if (value < setting.lowest || value > setting.highest) {
    con.write_line(console::Text(setting.rejection));
    con.read_key();  // the key that dismisses the message is swallowed, whatever it is
    return;
  }
  patch_setting(con, setting.field, stored_byte(setting, value));
}

}  // namespace editor
