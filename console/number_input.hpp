#pragma once
// The prompted number input: a prompt, one edited line, and its value in single precision.

#include <string_view>

#include "console/host_ports.hpp"
#include "console/keyboard.hpp"
#include "console/line_editor.hpp"
#include "console/line_view.hpp"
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
  // Lets the user type one line from the print position; returns it once Enter is pressed, with
  // the print position at column 1 of the row below the cursor.
  Text edit_line();
  // Waits for the next keystroke with the text cursor shown at the line's cursor.
  Keystroke await_key(const LineEditor& editor, const LineView& view);
  // Puts the held run into the line and shows it; a refused run beeps.
  void put_held_run(LineEditor& editor, LineView& view);
  void write_bytes(std::string_view bytes);
  void beep();

  Screen& screen_;
  Keyboard& keyboard_;
  StandardOutput& out_;
};

}  // namespace console
