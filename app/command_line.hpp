#pragma once
// The command line: the argument list turned into what to do, or into the one line that says what
// is wrong with it. Pure: nothing is read, written or entered here.
//
//   zorbl-edit [DIRECTORY]                          the editor, on DIRECTORY's game file
//   zorbl-edit --show [DIRECTORY]                   the four settings as stored
//   zorbl-edit --set NAME=VALUE [...] [DIRECTORY]   settings written without the screen
//   zorbl-edit --help | -h | --version             (on Windows also /? and -?)
//
// As the GNU parsers take them: options and the directory in any order, `--opt=value` for an option
// that takes a value, `--` ending the options. The first of --help, --version or a fault decides.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "editor/setting_editor.hpp"
#include "host/process_services.hpp"

namespace app {

// One NAME=VALUE of --set: the setting named and the value as given; the value is judged later,
// with the file's directory entered, so that a refused value is not a usage fault.
struct Assignment {
  const editor::Setting* setting = nullptr;
  std::string value;
  friend bool operator==(const Assignment&, const Assignment&) = default;
};

struct Command {
  enum class Action : std::uint8_t { edit, show, set, help, version };
  Action action = Action::edit;
  std::optional<std::string> directory;  // none: the current directory
  std::vector<Assignment> assignments;   // for set, in the order given
  friend bool operator==(const Command&, const Command&) = default;
};

// What is wrong with the command line, in a few words ("unknown option '--bogus'").
struct UsageError {
  std::string message;
  friend bool operator==(const UsageError&, const UsageError&) = default;
};

using host::CommandLineConventions;

// The arguments without the program's own name, by the conventions of the platform given.
std::variant<Command, UsageError> parse_command_line(
    std::span<const std::string> arguments,
    CommandLineConventions conventions = host::command_line_conventions);

// The text of --help: every line within 79 columns, so that an 80-column console or terminal never
// wraps one; it ends by pointing to the manual as the platform ships it.
std::string usage_text(CommandLineConventions conventions = host::command_line_conventions);

}  // namespace app
