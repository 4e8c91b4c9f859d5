#include "host/error_output.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace host {

void write_standard_error(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool standard_error_shows_utf8() {
  // The locale's character set, as the screen reads it; where the locale cannot be read, none.
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace host
