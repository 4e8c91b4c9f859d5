#pragma once
// The four setting editors: one procedure, told apart by the setting table.

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.hpp"

namespace editor {

// One row of the setting table.
struct Setting {
  std::string_view key;                            // the menu key that selects it
  std::span<const std::string_view> choice_lines;  // drawn at column 10 above the prompt
  int prompt_column;                               // 1 where there are no choice lines
  std::string_view prompt;
  float lowest;  // the accepted range, both ends inclusive, on the typed number unrounded
  float highest;
  std::string_view rejection;
  float (*stored_value)(float accepted);
  std::int32_t field;  // the byte position in the configuration file
  // What the command line calls the setting and, where the choice lines name the choices, the
  // names that stand for the numbers 1, 2, 3 in their order.
  std::string_view name;
  std::span<const std::string_view> choice_names = {};
};

// The setting chosen by its menu key; nullptr for any other text.
const Setting* setting_of(std::string_view key);
// Every setting, in the order of the menu.
std::span<const Setting> all_settings();

// The setting's byte for an accepted number (one within its range): the mapping of the table, then
// rounded half to even. The one way from a value to the byte the file holds, for the editors and
// the command line alike; within the ranges of the table neither step can fail.
std::uint8_t stored_byte(const Setting& setting, float accepted);

// Runs the editor of the setting chosen by its menu key ("1" to "4"); always returns to the menu.
void edit_setting(console::Console& con, const Setting& setting);

}  // namespace editor
