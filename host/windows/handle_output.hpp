#pragma once

#include "console/host_ports.hpp"
#include "host/windows/win32.hpp"

namespace host {

// Standard output as a Win32 handle (a file, a pipe); writes that fail are given up.
class HandleOutput final : public console::StandardOutput {
 public:
  explicit HandleOutput(HANDLE handle) : handle_(handle) {}
  void write(std::string_view bytes) override;

 private:
  HANDLE handle_;
};

}  // namespace host
