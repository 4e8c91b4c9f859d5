#pragma once
// The program's arguments as the platform gives them, and the path that one of them names.

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// The arguments after the program's name. On Windows they are read from the wide command line and
// given as UTF-8, so that a directory in any script (Cyrillic, Greek, CJK) reaches the program whole
// and not through the narrow code page's question marks; on POSIX systems they are argv's bytes.
std::vector<std::string> program_arguments(int argc, char* argv[]);

// The file-system path that an argument of program_arguments() names.
std::filesystem::path path_of_argument(const std::string& argument);

}  // namespace host
