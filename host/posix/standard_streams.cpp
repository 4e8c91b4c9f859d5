#include "host/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace host {

namespace {

bool output_was_closed = false;

bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// Puts `opened` on `fd` when the system gave it another number; true when `fd` is open then.
bool place(int opened, int fd) {
  if (opened < 0) return false;
  if (opened == fd) return true;
  const bool placed = ::dup2(opened, fd) == fd;
  ::close(opened);
  return placed;
}

// An empty input, or an output whose bytes go nowhere, for a stream the process lacks. A system
// without /dev/null (a bare chroot) gets a pipe whose other end is closed: a read finds its end at
// once, a write fails.
void open_in_place_of(int fd) {
  const bool input = fd == STDIN_FILENO;
  if (place(::open("/dev/null", (input ? O_RDONLY : O_WRONLY) | O_NOCTTY), fd)) return;
  int ends[2];
  if (::pipe(ends) != 0) return;
  const int kept = input ? ends[0] : ends[1];
  ::close(input ? ends[1] : ends[0]);
  place(kept, fd);
}

}  // namespace

void make_standard_streams_safe() {
  // In order from 0: all lower numbers are open by then, so the lowest free one, which open() and
  // pipe() hand out, is the one wanted.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (is_open(fd)) continue;
    if (fd == STDOUT_FILENO) output_was_closed = true;
    open_in_place_of(fd);
  }
}

bool standard_output_was_closed() {
  return output_was_closed;
}

}  // namespace host
