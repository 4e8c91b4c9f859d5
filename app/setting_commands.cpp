/*
 * Carries out --show and --set on the game file of the current directory and hands back an outcome
 * instead of printing it. Both build a file table on the platform's file host and turn a Failure
 * thrown while reading or writing into an outcome of status 1. Showing reads one byte per setting
 * and renders each as a line; setting first turns the given texts into bytes and touches the file
 * only after the last of them is accepted. The directory must be entered beforehand, since the
 * name passed in serves the messages alone.
 */
#include "app/setting_commands.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "app/in_quotes.hpp"
#include "console/failure.hpp"
#include "console/file_table.hpp"
#include "console/message_table.hpp"
#include "editor/config_file.hpp"
#include "editor/setting_values.hpp"
#include "host/process_services.hpp"

namespace app {

namespace {

// A file failure, with the message the editor's report gives for it, naming the file as it was
// found (ZORBL.CFG) and the directory where one was named.
CommandOutcome file_failure(const console::Failure& failure, const console::FileTable& files,
                            const NamedDirectory& directory) {
  const std::string_view message =
      console::message_text(console::message_code(console::message_class::error, failure.error_number));
  // Falls back on the standard name where the table has no found name, so that the message names a
  // file either way.
  std::string file = files.found_name().empty() ? std::string(editor::config_file_name) : files.found_name();
  if (directory) file += " in " + in_quotes(*directory);
  return CommandOutcome{1, "", "zorbl-edit: " + file + ": " + std::string(message) + "\n"};
}

std::string shown_line(const editor::Setting& setting, std::optional<std::uint8_t> byte) {
  std::string line = std::string(setting.name) + "=";
  // No byte and a byte without a choice are told apart: a stored 9 that no choice uses gives
  // NAME=? (byte 9, not a valid choice).
  if (!byte) return line + "? (past the end of the file)\n";
  if (const auto value = editor::value_of_byte(setting, *byte)) return line + *value + "\n";
  return line + "? (byte " + std::to_string(*byte) + ", not a valid choice)\n";
}

}  // namespace

CommandOutcome show_settings(const NamedDirectory& directory) {
  std::vector<std::int32_t> positions;
  for (const editor::Setting& setting : editor::all_settings()) positions.push_back(setting.field);

  const std::unique_ptr<console::FileHost> host = host::make_platform_files();
  console::FileTable files(*host);
  std::vector<std::optional<std::uint8_t>> bytes;
  try {
    bytes = editor::read_fields(files, positions);
  } catch (const console::Failure& failure) {
    return file_failure(failure, files, directory);
  }

  CommandOutcome outcome;
  // Line i pairs setting i with byte i, which relies on positions having been filled in the order
  // of all_settings().
  for (std::size_t i = 0; i < bytes.size(); ++i)
    outcome.output += shown_line(editor::all_settings()[i], bytes[i]);
  return outcome;
}

CommandOutcome set_settings(std::span<const Assignment> assignments, const NamedDirectory& directory) {
  CommandOutcome outcome;
  std::vector<editor::FieldByte> fields;
  for (const Assignment& assignment : assignments) {
    const editor::Setting& setting = *assignment.setting;
    const editor::GivenValue given = editor::read_given_value(setting, assignment.value);
    // A refusal does not end the loop, so one run reports each refused value on a line of its own.
    if (!given.accepted) {
      outcome.status = 1;
      outcome.errors +=
          "zorbl-edit: refused " + std::string(setting.name) + "=" + in_quotes(assignment.value);
      if (!given.scan_message.empty()) outcome.errors += " (" + std::string(given.scan_message) + ")";
      outcome.errors += ": " + std::string(setting.name) + " is " + editor::accepted_values(setting) + "\n";
      continue;
    }
    // A setting given twice keeps its last value.
    std::erase_if(fields, [&](const editor::FieldByte& field) { return field.position == setting.field; });
    fields.push_back({setting.field, editor::stored_byte(setting, *given.accepted)});
  }
  // One refused value and nothing is written.
  if (outcome.status != 0) return outcome;

  const std::unique_ptr<console::FileHost> host = host::make_platform_files();
  console::FileTable files(*host);
  try {
    editor::patch_settings(files, fields);
  } catch (const console::Failure& failure) {
    return file_failure(failure, files, directory);
  }
  return outcome;
}

}  // namespace app
