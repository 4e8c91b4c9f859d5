#include "editor/setting_values.hpp"

#include <cmath>

#include "console/line_number.hpp"
#include "console/message_table.hpp"
#include "console/number_scan.hpp"
#include "console/text.hpp"

namespace editor {

namespace {

// The ends of the ranges are whole numbers; written without a fraction.
std::string whole(float value) {
  return std::to_string(static_cast<long>(value));
}

// The word without the blanks around it: a number's blanks are the number scan's to skip, and a
// choice's name fares the same ("bonus " from cmd's `set R=bonus & ... race=%R%`).
std::string_view without_blanks_around(std::string_view text) {
  while (!text.empty() && console::is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && console::is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

const Setting* setting_named(std::string_view name) {
  for (const Setting& setting : all_settings()) {
    if (console::equal_ignoring_case(setting.name, name)) return &setting;
  }
  return nullptr;
}

GivenValue read_given_value(const Setting& setting, std::string_view text) {
  for (std::size_t i = 0; i < setting.choice_names.size(); ++i) {
    if (console::equal_ignoring_case(without_blanks_around(text), setting.choice_names[i]))
      return GivenValue{static_cast<float>(i + 1), {}, false};
  }
  const console::LineNumber number = console::number_of_line(text);
  if (!number.value) {
    if (number.error == 0) return GivenValue{};
    return GivenValue{std::nullopt, console::message_text(
                                        console::message_code(console::message_class::error, number.error))};
  }
  // As the editors check it: on the number as typed, before any rounding.
  if (*number.value < setting.lowest || *number.value > setting.highest)
    return GivenValue{std::nullopt, {}, true};
  return GivenValue{number.value, {}, false};
}

std::string accepted_values(const Setting& setting) {
  std::string text = "a number from " + whole(setting.lowest) + " to " + whole(setting.highest);
  const auto& names = setting.choice_names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += i == 0 ? ", or " : i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

std::optional<std::string> value_of_byte(const Setting& setting, std::uint8_t byte) {
  // The whole numbers of the range are the values a choice gives; the first that stores the byte
  // names it.
  for (float value = std::ceil(setting.lowest); value <= setting.highest; value += 1.0f) {
    if (stored_byte(setting, value) != byte) continue;
    const auto choice = static_cast<std::size_t>(value) - 1;
    if (value >= 1.0f && choice < setting.choice_names.size())
      return std::string(setting.choice_names[choice]);
    return whole(value);
  }
  return std::nullopt;
}

}  // namespace editor
