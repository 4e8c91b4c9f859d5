#pragma once
// How the host ends a run: as every end of the run does, with console::ProgramEnd carrying the
// exit status, which the console's run hands back once the files are closed.

#include "console/failure.hpp"

namespace host {

// The status of a run whose terminal or console went away (the emulator closed, the line hung up,
// a write that cannot be made).
constexpr int lost_terminal_status = 1;

[[noreturn]] inline void end_run(int exit_status) {
  throw console::ProgramEnd{exit_status};
}

}  // namespace host
