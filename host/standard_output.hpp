#pragma once
// The process's standard output, for the fatal report and the beep when it is not the console.

#include <cstddef>
#include <string_view>

#include "console/host_ports.hpp"

namespace host {

// Writes every byte it can; a failed write (a closed pipe, a full disk) is given up, as nobody is
// left to tell.
class StandardOutputStream final : public console::StandardOutput {
 public:
  void write(std::string_view bytes) override;
};

// The platform's own part: writes some of `bytes` to standard output, as one write call does, and
// says how many; 0 when no more can be written.
std::size_t write_some_to_standard_output(std::string_view bytes);

}  // namespace host
