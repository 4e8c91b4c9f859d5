#pragma once

#include "console/host_ports.hpp"

namespace host {

// Standard output as a file descriptor; writes that fail are given up.
class FdOutput final : public console::StandardOutput {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

}  // namespace host
