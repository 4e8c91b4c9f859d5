#include "host/posix/utf8_locale.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace host {

const char* character_locale_name(const std::function<const char*(const char*)>& environment) {
  // As setlocale(LC_CTYPE, "") takes it: the first of them that is set and not empty.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = environment(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

bool utf8_locale() {
  const char* name = character_locale_name([](const char* variable) { return std::getenv(variable); });
  // The C locale, by any of its names, has ASCII for its characters: the name decides, and no file
  // of the locales needs to be read (setlocale would read none for it either). Every other name
  // is the C library's to find, and the locale's own to say its character set: a name that says
  // UTF-8 counts only where that locale is installed.
  if (name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) return false;
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace host
