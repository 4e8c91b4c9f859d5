#pragma once

#include "console/console.hpp"

namespace editor {

// The logo, the board list and the running border of stars until a key; then the run ends.
[[noreturn]] void run_exit_screen(console::Console& con);

}  // namespace editor
