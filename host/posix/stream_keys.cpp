#include "host/posix/stream_keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/signals.hpp"

namespace host {

bool StreamKeys::fill(bool wait) {
  if (next_ < buffer_.size()) return true;
  if (ended_) return false;
  if (!wait) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
  } else if (signals_) {
    // A pipe may stay silent for ever; a signal must still be acted on meanwhile.
    signals_->wait_readable(fd_, std::nullopt);
  }
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.assign(chunk, static_cast<std::size_t>(n));
      next_ = 0;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // End of file, or an input that cannot be read any more: there are no more keys.
    ended_ = true;
    return false;
  }
}

std::optional<console::Keystroke> StreamKeys::wait_key() {
  if (!fill(true)) return std::nullopt;
  return console::Keystroke::character(static_cast<std::uint8_t>(buffer_[next_++]));
}

std::optional<console::Keystroke> StreamKeys::ready_key() {
  if (!fill(false)) return std::nullopt;
  return console::Keystroke::character(static_cast<std::uint8_t>(buffer_[next_++]));
}

bool StreamKeys::key_waiting() {
  return fill(false);
}

}  // namespace host
