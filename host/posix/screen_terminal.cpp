#include "host/posix/screen_terminal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace host {

namespace {

// Standard output's terminal, opened again for reading and writing when standard output is open for
// writing only; -1 where standard output can be read already, or where it cannot be opened again.
int readable_output_terminal() {
  const int flags = ::fcntl(1, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDWR) return -1;
  const char* name = ::ttyname(1);
  if (name == nullptr) return -1;
  return ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

ScreenTerminal open_screen_terminal() {
  if (::isatty(1) == 1) {
    Descriptor reopened(readable_output_terminal());
    if (!reopened.valid()) return {1, Descriptor()};
    const int fd = reopened.get();
    return {fd, std::move(reopened)};
  }
  Descriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  const int fd = tty.get();
  return {fd, std::move(tty)};
}

}  // namespace host
