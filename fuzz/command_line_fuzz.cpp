// The command line on any argument list (the input's bytes cut at each zero byte) and any value
// bytes: the parse never crashes or hangs; a refusal is a usage error of one printable line; every
// NAME=VALUE names a setting and holds a value; and a value --set takes is the one the prompt's scan
// takes from the same line, within the setting's range, while one it refuses is no number the
// setting accepts.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "console/number_scan.hpp"
#include "console/text.hpp"
#include "editor/setting_values.hpp"
#include "fuzz/support/finding.hpp"

namespace {

using fuzzing::require;

void report(const std::string& value) {
  std::fprintf(stderr, "value (%zu bytes):", value.size());
  for (unsigned char c : value) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
}

// The prompt's own reading of a line: the scan in single precision, nothing but blanks behind it.
std::optional<float> prompt_number(std::string_view line) {
  const console::ScanResult scan = console::scan_number(line, console::Precision::single);
  if (scan.error != 0) return std::nullopt;
  for (std::size_t i = scan.end; i < line.size(); ++i) {
    if (!console::is_blank(line[i])) return std::nullopt;
  }
  return static_cast<float>(scan.value);
}

// A choice's name is taken with blanks around it (race="bonus " as cmd's set gives it).
std::string_view name_part(std::string_view value) {
  while (!value.empty() && console::is_blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && console::is_blank(value.back())) value.remove_suffix(1);
  return value;
}

void check_value(const editor::Setting& setting, const std::string& value) {
  const editor::GivenValue given = editor::read_given_value(setting, value);
  for (std::size_t i = 0; i < setting.choice_names.size(); ++i) {
    if (console::equal_ignoring_case(name_part(value), setting.choice_names[i])) {
      if (!given.accepted || *given.accepted != static_cast<float>(i + 1)) {
        report(value);
        fuzzing::finding("a choice's name is not taken as its number");
      }
      return;
    }
  }
  const std::optional<float> typed = prompt_number(value);
  if (given.accepted) {
    if (!typed || *typed != *given.accepted) {
      report(value);
      fuzzing::finding("--set takes a value that the prompt's scan does not");
    }
    if (*given.accepted < setting.lowest || *given.accepted > setting.highest) {
      report(value);
      fuzzing::finding("--set takes a value outside the setting's range");
    }
    return;
  }
  if (typed && *typed >= setting.lowest && *typed <= setting.highest) {
    report(value);
    fuzzing::finding("--set refuses a value that the prompt accepts");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  std::string argument;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(std::move(argument));
      argument.clear();
    } else {
      argument += static_cast<char>(data[i]);
    }
  }
  if (size > 0) arguments.push_back(std::move(argument));

  const auto parsed = app::parse_command_line(arguments);
  if (const auto* fault = std::get_if<app::UsageError>(&parsed)) {
    require(!fault->message.empty(), "a usage error without a message");
    for (const char c : fault->message) {
      const auto byte = static_cast<unsigned char>(c);
      require(byte >= 32 && byte != 127, "a usage error's message holds a control character");
    }
    return 0;
  }
  const app::Command& command = std::get<app::Command>(parsed);
  for (const app::Assignment& assignment : command.assignments) {
    require(assignment.setting != nullptr, "an assignment without a setting");
    require(command.action == app::Command::Action::set, "settings without --set");
    require(!assignment.value.empty(), "an empty value taken");
    check_value(*assignment.setting, assignment.value);
  }
  // Any value bytes at all, for each setting: the whole input as one value.
  const std::string whole(reinterpret_cast<const char*>(data), size);
  for (const editor::Setting& setting : editor::all_settings()) check_value(setting, whole);
  return 0;
}
