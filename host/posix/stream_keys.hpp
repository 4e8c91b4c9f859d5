#pragma once
// Redirected standard input as the keyboard: the bytes of a file descriptor.

#include "host/byte_keys.hpp"

namespace host {

class SignalWatch;

class StreamKeys final : public ByteKeys {
 public:
  // The wait for the next byte acts on the signals of `signals`.
  StreamKeys(int fd, SignalWatch& signals) : fd_(fd), signals_(signals) {}

 private:
  std::optional<std::string> read_more(bool wait) override;

  int fd_;
  SignalWatch& signals_;
};

}  // namespace host
