#pragma once
// How the console's operations leave: a failure travels up to the facade, which turns it into the
// fatal report; the end of the run unwinds to Console::run carrying the exit status, and the run
// loop's caller returns it.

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

// The end of the run and its exit status: thrown once the closing sequence has run, or by the
// host's run loop for an end from outside (a signal, a closed console, a lost terminal).
struct ProgramEnd {
  int exit_status;
};

}  // namespace console
