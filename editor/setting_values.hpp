#pragma once
// The settings as words and values on a command line: a setting by its name, a value given as
// text read as its prompt reads a typed line, and a stored byte told back as the value that
// stores it. Everything comes from the setting table, so the screens and the command line cannot
// disagree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/setting_editor.hpp"

namespace editor {

// The setting of this name ("track", "hogs", "league", "race", in any letter case); nullptr for any
// other text.
const Setting* setting_named(std::string_view name);

// A value given for a setting, as the setting's editor would take it.
struct GivenValue {
  // The number accepted, as typed (before the setting's mapping to its byte); none when refused.
  std::optional<float> accepted;
  // When refused because the text is no number: the number scan's message ("Overflow"), or
  // empty when the text is simply not one number.
  std::string_view scan_message;
  // When refused: the text is one number, outside the range (the editor's "try again!"), rather
  // than no number at all (the prompt's "Redo from start").
  bool out_of_range = false;
};

// Reads `text` as the setting's prompt reads a typed line (blanks, &H and &O, exponents, an empty
// line being 0) and checks the number as typed against the range; a choice's name, in any letter
// case, stands for its number.
GivenValue read_given_value(const Setting& setting, std::string_view text);

// What the setting accepts, in words: "a number from 1 to 3, or bronze, silver or gold".
std::string accepted_values(const Setting& setting);

// The value that stores `byte`, as read_given_value takes it back: the choice's name where the
// choices have names, else the whole number. std::nullopt where no accepted value stores it.
std::optional<std::string> value_of_byte(const Setting& setting, std::uint8_t byte);

}  // namespace editor
