#pragma once
// Redirected standard input as the keyboard: each byte is a character keystroke, untranslated. The
// buffer and the keys are the same on every platform; each platform reads its own stream.

#include <optional>
#include <string>

#include "console/host_ports.hpp"

namespace host {

class ByteKeys : public console::KeySource {
 public:
  std::optional<console::Keystroke> wait_key() final;
  std::optional<console::Keystroke> ready_key() final;
  bool key_waiting() final;
  void discard_waiting() final {}
  void pause(std::chrono::milliseconds) final {}

 protected:
  // The next bytes of the input: with `wait`, once some have come; without, only those there now
  // (empty when none are). std::nullopt at the end of the input, which is not read again.
  virtual std::optional<std::string> read_more(bool wait) = 0;

 private:
  // Fills the buffer when it is empty; false at the end of the input (or, without `wait`, when
  // nothing is there yet).
  bool fill(bool wait);

  std::string buffer_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace host
