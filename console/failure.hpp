#pragma once
// How the console's operations leave: a failure travels up to the facade, which turns it into the
// fatal report; the end of the run unwinds to main() carrying the exit status.

#include <cstdint>

#include "console/text.hpp"

namespace console {

// Thrown by an operation at the moment it fails; the facade hands it to fatal_error.
struct Failure {
  std::uint8_t error_number;
};

// Thrown by the key source's users when redirected standard input has no more bytes.
struct InputEnded {};

// Thrown by the number input when Ctrl-C or Ctrl-Break is pressed at a prompt.
struct BreakPressed {};

// Thrown once the closing sequence has run; main() returns its status.
struct ProgramEnd {
  int exit_status;
};

}  // namespace console
