#include "host/console_capability.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/posix/screen_terminal.hpp"

namespace host {

namespace {

// Whether the session would draw on a terminal: the one the platform would draw on.
bool would_draw_on_a_terminal() {
  const ScreenTerminal screen = open_screen_terminal();
  if (screen.owned) ::close(screen.fd);
  return screen.fd >= 0;
}

}  // namespace

// TERM=dumb is how terminals that cannot move the cursor (Emacs's shell buffer, some IDE consoles,
// a printing terminal) say so; an unset TERM says nothing, and the screen is drawn as always.
bool console_can_show_screen() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || std::strcmp(term, "dumb") != 0) return true;
  return !would_draw_on_a_terminal();
}

}  // namespace host
