#pragma once
// What the process gets from the platform it runs on, apart from the session of the console: its
// arguments, its standard streams and standard error, the game's directory made the current one,
// the window held open for a message, whether the screen can be shown at all, and the file
// services for the command line. Each platform implements them in its process_services.cpp, as far
// as its program uses them.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_host.hpp"
#include "console/host_ports.hpp"

namespace host {

// The conventions of the command lines of the platform the program is built for. Windows programs
// answer `/?` (and `-?`) with their help, and come with their manual as text files beside the
// program rather than as a manual page.
enum class CommandLineConventions : unsigned char { posix, windows };

#ifdef _WIN32
inline constexpr CommandLineConventions command_line_conventions = CommandLineConventions::windows;
#else
inline constexpr CommandLineConventions command_line_conventions = CommandLineConventions::posix;
#endif

// The arguments after the program's name. On Windows they are read from the wide command line and
// given as UTF-8, so that a directory in any script (Cyrillic, Greek, CJK) reaches the program whole
// and not through the narrow code page's question marks; on POSIX systems they are argv's bytes.
std::vector<std::string> program_arguments(int argc, char* argv[]);

// The file-system path that an argument of program_arguments() names.
std::filesystem::path path_of_argument(const std::string& argument);

// Why the game's directory was not entered.
struct DirectoryRefusal {
  bool device = false;  // the name is one of the platform's devices (Windows: CON, NUL, COM1, ...)
  std::string reason;   // otherwise, why, in a few words
};

// Makes the game's directory, which `argument` (as program_arguments() gives it) names, the current
// one: the editor, --show and --set open the game's file relative to it. On Windows a device name
// is refused before anything is tried, and so is a folder that Windows would take another for once
// it is the current one (a name ending in a dot or a blank, reached through \\?\). On a refusal the
// current directory stays as it was.
std::optional<DirectoryRefusal> enter_directory(const std::string& argument);

// The process's three standard streams, made safe before anything else is opened. A standard
// stream that the process was started without (closed) is opened on the null device, so that no
// file the program opens for itself takes its place: a closed input then ends as an empty one does,
// and a closed output is a redirected one whose bytes go nowhere.
void make_standard_streams_safe();

// Whether standard output was closed at the start, before the null device took its place. Where the
// output is what was asked for (--show, --help), it reached no one: a write error, not a success.
bool standard_output_was_closed();

// Writes some of `bytes` to standard output, as one write call does, and says how many; 0 when no
// more can be written.
std::size_t write_some_to_standard_output(std::string_view bytes);

// Standard output, for the fatal report and the beep when it is not the console: writes every byte
// it can; a failed write (a closed pipe, a full disk) is given up, as nobody is left to tell.
class StandardOutputStream final : public console::StandardOutput {
 public:
  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const std::size_t written = write_some_to_standard_output(bytes);
      if (written == 0) return;
      bytes.remove_prefix(written);
    }
  }
};

// Writes `text` (UTF-8) to standard error, for the command line's messages, so that the console
// shows it as written: on a Windows console as its characters, not as bytes in the console's code
// page; elsewhere as the bytes. A failed write is given up: there is no one left to tell.
void write_standard_error(std::string_view text);

// Whether standard error shows a UTF-8 character as that character: under a locale whose
// character set is UTF-8 (LC_ALL, LC_CTYPE, LANG), and always on Windows, where write_standard_error
// writes a console in wide characters and gives a file or a pipe UTF-8.
bool standard_error_shows_utf8();

// Whether the console the program would draw on can show its screen at all: false where the screen
// would be drawn on a terminal that cannot place the cursor (TERM=dumb); true where it can, and
// where there is no terminal to draw on (the grid then lives in memory only).
bool console_can_show_screen();

// A message that ends the program before its screen (a fault in the command line, a directory that
// cannot be entered) must be readable. A program started from Explorer by a double-click, or by a
// file dropped onto it, gets a console window of its own, which closes the moment the program ends;
// there the message waits for a key. A terminal or a shell's console stays, and nothing waits.
// Waits for a key where the program's console window closes with it, after saying so on standard
// error; returns at once everywhere else.
void hold_window_for_message();

// The file services of the platform, for code that reaches files without a session of the console
// (the command line's --show and --set).
std::unique_ptr<console::FileHost> make_platform_files();

}  // namespace host
