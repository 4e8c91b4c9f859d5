#include "host/console_capability.hpp"

namespace host {

// Every Windows console places the cursor: through escape sequences or, where it refuses them,
// through its own cell output. TERM means nothing to it.
bool console_can_show_screen() {
  return true;
}

}  // namespace host
