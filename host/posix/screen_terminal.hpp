#pragma once
// Which terminal the screen is drawn on, for the platform that draws on it and for the test of
// whether it could be drawn at all: one rule for both.

#include "host/posix/descriptor.hpp"

namespace host {

// A descriptor of the terminal the screen is drawn on: standard output's terminal when standard
// output is one, else the process's controlling terminal (/dev/tty); none (-1) where neither is.
// Standard output's terminal is opened again by its name for reading and writing where standard
// output is open for writing only (`zorbl-edit > /dev/tty`), since the keys are read from the
// terminal that shows the grid; where that fails, standard output itself is the descriptor.
struct ScreenTerminal {
  int fd = -1;
  Descriptor opened;  // `fd` where it was opened here: closed with this
};
ScreenTerminal open_screen_terminal();

}  // namespace host
