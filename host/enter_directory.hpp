#pragma once
// The game's directory, named on the command line, made the current directory: the editor, --show
// and --set open the game's file relative to it.

#include <optional>
#include <string>

namespace host {

// Why a directory was not entered.
struct DirectoryRefusal {
  bool device = false;  // the name is one of the platform's devices (Windows: CON, NUL, COM1, ...)
  std::string reason;   // otherwise, why, in a few words
};

// Makes the directory that `argument` (as program_arguments() gives it) names the current one.
// On Windows a device name is refused before anything is tried, and so is a folder that Windows
// would take another for once it is the current one (a name ending in a dot or a blank, reached
// through \\?\). On a refusal the current directory stays as it was.
std::optional<DirectoryRefusal> enter_directory(const std::string& argument);

}  // namespace host
