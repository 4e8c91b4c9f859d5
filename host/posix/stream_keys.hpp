#pragma once
// Redirected standard input as the keyboard: each byte is a character keystroke, untranslated.

#include <string>

#include "console/host_ports.hpp"

namespace host {

class SignalWatch;

class StreamKeys final : public console::KeySource {
 public:
  // The wait for the next byte acts on the signals of `signals`, when given.
  explicit StreamKeys(int fd, SignalWatch* signals = nullptr) : fd_(fd), signals_(signals) {}

  std::optional<console::Keystroke> wait_key() override;
  std::optional<console::Keystroke> ready_key() override;
  bool key_waiting() override;
  void discard_waiting() override {}
  void pause(std::chrono::milliseconds) override {}

 private:
  // Fills the buffer when it is empty; false at the end of the input.
  bool fill(bool wait);

  int fd_;
  SignalWatch* signals_;
  std::string buffer_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace host
