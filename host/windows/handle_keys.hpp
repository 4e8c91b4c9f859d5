#pragma once
// Redirected standard input as the keyboard, on Windows.

#include <string>

#include "console/host_ports.hpp"
#include "host/windows/win32.hpp"

namespace host {

// Redirected standard input (a file, a pipe, the null device) as the keyboard: each byte is a
// character keystroke, untranslated.
class HandleKeys final : public console::KeySource {
 public:
  explicit HandleKeys(HANDLE input) : input_(input) {}

  std::optional<console::Keystroke> wait_key() override;
  std::optional<console::Keystroke> ready_key() override;
  bool key_waiting() override;
  void discard_waiting() override {}
  void pause(std::chrono::milliseconds) override {}

 private:
  // Fills the buffer when it is empty; false at the end of the input (or, without `wait`, when a
  // pipe holds nothing yet).
  bool fill(bool wait);

  HANDLE input_;
  std::string buffer_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace host
