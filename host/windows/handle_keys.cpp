#include "host/windows/handle_keys.hpp"

namespace host {

bool HandleKeys::fill(bool wait) {
  if (next_ < buffer_.size()) return true;
  if (ended_) return false;
  if (!wait && GetFileType(input_) == FILE_TYPE_PIPE) {
    DWORD available = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) {
      ended_ = true;  // the writer has gone: the input is over
      return false;
    }
    if (available == 0) return false;
  }
  char chunk[4096];
  DWORD read = 0;
  if (!ReadFile(input_, chunk, sizeof chunk, &read, nullptr) || read == 0) {
    // The end of the file, a pipe whose writer has gone, or an input that cannot be read any more.
    ended_ = true;
    return false;
  }
  buffer_.assign(chunk, read);
  next_ = 0;
  return true;
}

std::optional<console::Keystroke> HandleKeys::wait_key() {
  if (!fill(true)) return std::nullopt;
  return console::Keystroke::character(static_cast<std::uint8_t>(buffer_[next_++]));
}

std::optional<console::Keystroke> HandleKeys::ready_key() {
  if (!fill(false)) return std::nullopt;
  return console::Keystroke::character(static_cast<std::uint8_t>(buffer_[next_++]));
}

bool HandleKeys::key_waiting() {
  return fill(false);
}

}  // namespace host
