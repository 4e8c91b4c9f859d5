/*
 * Hands out a buffer byte by byte and reads more only once it is used up; each method calls fill
 * first, which leaves an unread byte at next_ whenever it returns true.
 */
#include "host/byte_keys.hpp"

#include <cstdint>
#include <utility>

namespace host {

bool ByteKeys::fill(bool wait) {
  if (next_ < buffer_.size()) return true;
  if (ended_) return false;
  std::optional<std::string> more = read_more(wait);
  if (!more) {
    ended_ = true;
    return false;
  }
  // Empty is not the end: ended_ stays false, so a later call reads again.
  if (more->empty()) return false;
  buffer_ = std::move(*more);
  next_ = 0;
  return true;
}

std::optional<console::Keystroke> ByteKeys::wait_key() {
  if (!fill(true)) return std::nullopt;
  return console::Keystroke::character(static_cast<std::uint8_t>(buffer_[next_++]));
}

std::optional<console::Keystroke> ByteKeys::ready_key() {
  if (!fill(false)) return std::nullopt;
  return console::Keystroke::character(static_cast<std::uint8_t>(buffer_[next_++]));
}

bool ByteKeys::key_waiting() {
  return fill(false);
}

}  // namespace host
