#pragma once
// The Windows command line split into its arguments. Pure, tested on any system.
//
// The rules are those of the C run-time and CommandLineToArgvW, with one exception: a `"` can
// never be part of a Windows name, so a backslash before a `"` that ends the argument (a blank or
// the line's end behind it) is the backslash it was, and the `"` ends the argument. Windows
// PowerShell 5.1 passes a folder that Tab completed as "C:\Zorbl Game\", which by the old rules
// would be C:\Zorbl Game" glued to the arguments after it.

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The arguments of `command_line`, the program's own name (the first word) left out.
std::vector<std::wstring> command_line_words(std::wstring_view command_line);

}  // namespace host
