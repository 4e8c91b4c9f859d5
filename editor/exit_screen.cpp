#include "editor/exit_screen.hpp"

namespace editor {

// Placeholder until the exit screen lands.
void run_exit_screen(console::Console& con) { con.end_program(); }

}  // namespace editor
