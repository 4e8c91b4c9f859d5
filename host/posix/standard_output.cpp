/*
 * Writes to descriptor 1 once, trying again only after an interrupting signal; other failures give
 * 0.
 */
#include "host/standard_output.hpp"

#include <unistd.h>

#include <cerrno>

namespace host {

std::size_t write_some_to_standard_output(std::string_view bytes) {
  for (;;) {
    const ssize_t n = ::write(1, bytes.data(), bytes.size());
    if (n > 0) return static_cast<std::size_t>(n);
    if (!(n < 0 && errno == EINTR)) return 0;
  }
}

}  // namespace host
