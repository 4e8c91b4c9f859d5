#pragma once
// The conventions of the command lines of the platform the program is built for. Windows programs
// answer `/?` (and `-?`) with their help, and come with their manual as text files beside the
// program rather than as a manual page.

namespace host {

enum class CommandLineConventions : unsigned char { posix, windows };

#ifdef _WIN32
inline constexpr CommandLineConventions command_line_conventions = CommandLineConventions::windows;
#else
inline constexpr CommandLineConventions command_line_conventions = CommandLineConventions::posix;
#endif

}  // namespace host
