#include "host/window_hold.hpp"

namespace host {

// A terminal outlives the programs that run in it.
void hold_window_for_message() {}

}  // namespace host
