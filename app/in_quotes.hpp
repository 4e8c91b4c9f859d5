#pragma once
// A text from the command line or the file system, fit to be written into a message: whatever the
// user gave must not reach the terminal as a control character.

#include <string>
#include <string_view>

namespace app {

// `text` in single quotes. Control characters (C0, DEL and the C1 range U+0080 to U+009F) and
// bytes that are not part of a UTF-8 character are written as \xHH, a backslash as \\; every other
// character, in UTF-8, as it is.
std::string in_quotes(std::string_view text);

}  // namespace app
