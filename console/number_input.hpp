#pragma once
// The prompted number input: a prompt, one edited line, and its value in single precision.

#include "console/host_ports.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"

namespace console {

class NumberInput {
 public:
  NumberInput(Screen& screen, Keyboard& keyboard, StandardOutput& out)
      : screen_(screen), keyboard_(keyboard), out_(out) {}

  // Writes the prompt, edits a line until Enter and returns its number, asking again until the
  // line is one number. Throws BreakPressed on Ctrl-C or Ctrl-Break (the print position then stands
  // behind the typed text) and Failure "Input past end of file" when redirected input runs out.
  float prompt_number(const Text& prompt);

 private:
  Screen& screen_;
  Keyboard& keyboard_;
  StandardOutput& out_;
};

}  // namespace console
