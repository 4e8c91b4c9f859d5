#pragma once
// Redirected standard input as the keyboard, on Windows: the bytes of a handle (a file, a pipe, the
// null device).

#include "host/byte_keys.hpp"
#include "host/windows/win32.hpp"

namespace host {

class HandleKeys final : public ByteKeys {
 public:
  explicit HandleKeys(HANDLE input) : input_(input) {}

 private:
  std::optional<std::string> read_more(bool wait) override;

  HANDLE input_;
};

}  // namespace host
