#pragma once
// Standard error, for the command line's messages.

#include <string_view>

namespace host {

// Writes `text` (UTF-8) to standard error, so that the console shows it as written: on a Windows
// console as its characters, not as bytes in the console's code page; elsewhere as the bytes. A
// failed write is given up: there is no one left to tell.
void write_standard_error(std::string_view text);

// Whether standard error shows a UTF-8 character as that character: under a locale whose
// character set is UTF-8 (LC_ALL, LC_CTYPE, LANG), and always on Windows, where write_standard_error
// writes a console in wide characters and gives a file or a pipe UTF-8.
bool standard_error_shows_utf8();

}  // namespace host
