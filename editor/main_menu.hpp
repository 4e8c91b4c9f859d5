#pragma once

#include "console/console.hpp"

namespace editor {

// The title menu: drawn on a cleared screen, one key, one action, for the whole run. Never returns;
// the run ends in the exit screen or in the fatal report.
[[noreturn]] void run_main_menu(console::Console& con);

}  // namespace editor
