#pragma once
// The run of the editor on the process's own console, whichever platform hosts it: the shared run
// loop (host/run_loop) on the platform the program is built for (host/platform.hpp).

#include <functional>

#include "console/console.hpp"

namespace host {

// Runs `program` on the process's own streams and console and gives the exit status: the
// program's own; after an end from outside, 128 + the signal on POSIX systems, the status of a
// closed console or a log-off on Windows; 1 after the loss of the terminal or the console. On every
// way out the open files are closed and the console is given back.
int run_session(const std::function<void(console::Console&)>& program);

}  // namespace host
