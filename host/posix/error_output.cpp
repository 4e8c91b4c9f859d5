#include "host/error_output.hpp"

#include <cstdio>

#include "host/posix/utf8_locale.hpp"

namespace host {

void write_standard_error(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool standard_error_shows_utf8() {
  // The locale's character set, as the screen reads it.
  return utf8_locale();
}

}  // namespace host
