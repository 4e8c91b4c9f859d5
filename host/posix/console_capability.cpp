#include "host/console_capability.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// Whether the session would draw on a terminal: standard output's, else the controlling one.
bool would_draw_on_a_terminal() {
  if (::isatty(1) == 1) return true;
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  ::close(tty);
  return true;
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
