#pragma once
// A text from the command line or the file system, fit to be written into a message: whatever the
// user gave must not reach the terminal as a control character.

#include <string>
#include <string_view>

namespace app {

// `text` in single quotes, each control byte (0-31, 127) written as \xHH and a backslash as \\.
std::string in_quotes(std::string_view text);

}  // namespace app
