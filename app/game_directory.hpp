#pragma once
// The game's directory as a command-line argument names it: the directory itself, or the game's
// file in it. Explorer gives a program the path of a file dropped onto it, so dragging ZORBL.CFG
// onto zorbl-edit.exe means its folder; so does the same path typed on any platform.

#include <string>

#include "host/process_services.hpp"

namespace app {

using host::CommandLineConventions;

struct GameDirectory {
  std::string directory;  // what to enter, in the argument's own encoding
  std::string fault;      // not empty: the file named is not the one the editor would use there
  bool usage = false;     // the fault is one of the command line (an option of another form)
};

// `argument` itself, unless it names an existing file whose name is zorbl.cfg in any letter case:
// then its folder (the current directory for a bare file name). That file must be the one that the
// editor opens in the folder: where another entry spells zorbl.cfg differently (on a file system
// that tells letter case apart), only the name spelled zorbl.cfg exactly stands for the folder.
// On Windows two more: an argument of the form /word that is no existing folder is an option of
// another program's form (/show, /h), a fault of the command line; and a file that is not the game's
// (dropped onto the program) is neither a folder nor the game's file.
GameDirectory game_directory_of(const std::string& argument,
                                CommandLineConventions conventions = host::command_line_conventions);

}  // namespace app
