/*
 * The locale is set first, because nl_langinfo() reports the current one.
 */
#include "host/posix/utf8_locale.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace host {

bool utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace host
