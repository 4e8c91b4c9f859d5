#include "host/posix/stream_keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/signals.hpp"

namespace host {

std::optional<std::string> StreamKeys::read_more(bool wait) {
  if (!wait) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return std::string();
  } else {
    // A pipe may stay silent for ever; a signal must still be acted on meanwhile.
    signals_.wait_readable(fd_, std::nullopt);
  }
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) return std::string(chunk, static_cast<std::size_t>(n));
    if (n < 0 && errno == EINTR) continue;
    // End of file, or an input that cannot be read any more: there are no more keys.
    return std::nullopt;
  }
}

}  // namespace host
