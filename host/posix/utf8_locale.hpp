#pragma once
// Whether the locale's characters are UTF-8: how the screen's glyphs and the messages on standard
// error are written.

namespace host {

// The locale of the environment (LC_ALL, LC_CTYPE, LANG) taken for the characters, and whether its
// character set is UTF-8; where the locale cannot be read, it is not.
bool utf8_locale();

}  // namespace host
