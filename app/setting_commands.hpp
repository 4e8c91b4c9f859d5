#pragma once
// --show and --set: the game file of the current directory read or written without a screen,
// through the same file access and with the same messages as the editor.

#include <optional>
#include <span>
#include <string>

#include "app/command_line.hpp"

namespace app {

// What a command gives: the exit status, standard output and the lines for standard error.
struct CommandOutcome {
  int status = 0;
  std::string output;
  std::string errors;
};

// The directory named on the command line, which the current one has become by now; a failure's
// message names it beside the file.
using NamedDirectory = std::optional<std::string>;

// One line per setting, NAME=VALUE as --set takes it back; a byte that no choice stores, or a
// field past the end of the file, is shown as NAME=? with what is there. Never creates the file.
CommandOutcome show_settings(const NamedDirectory& directory);

// Checks every value first; only when all pass are the bytes written, at one open of the file.
CommandOutcome set_settings(std::span<const Assignment> assignments, const NamedDirectory& directory);

}  // namespace app
