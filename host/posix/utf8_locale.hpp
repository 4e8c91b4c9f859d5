#pragma once
// Whether the locale's characters are UTF-8: how the screen's glyphs and the messages on standard
// error are written.

#include <functional>

namespace host {

// The locale of the environment (LC_ALL, LC_CTYPE, LANG) taken for the characters, and whether its
// character set is UTF-8; where the locale cannot be read, it is not.
bool utf8_locale();

// The name of the locale that the characters are taken from, as the C library picks it from the
// environment (given by how it answers for a variable: nullptr for one that is not set): the first
// of LC_ALL, LC_CTYPE and LANG that is set and not empty; nullptr where none is (the C locale).
const char* character_locale_name(const std::function<const char*(const char*)>& environment);

}  // namespace host
