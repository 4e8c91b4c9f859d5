#include "host/posix/fd_output.hpp"

#include <unistd.h>

#include <cerrno>

namespace host {

void FdOutput::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      return;  // a closed pipe or a full disk: nobody is left to tell
    }
  }
}

}  // namespace host
