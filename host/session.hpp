#pragma once
// The process's host: which streams are the console, the terminal that shows the grid, the
// keyboard, standard output and the files, built from the file descriptors the process was given.

#include <memory>

#include "console/console.hpp"
#include "host/fd_output.hpp"
#include "host/posix_files.hpp"
#include "host/terminal.hpp"
#include "host/terminal_display.hpp"

namespace host {

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  console::HostPorts ports();

  // Gives the terminal back as it was found; also done by the destructor.
  void give_back();

 private:
  int tty_fd_ = -1;          // the terminal that shows the grid, if any
  bool own_tty_fd_ = false;  // opened here (/dev/tty), closed here
  console::ConsoleFlags flags_{};
  std::unique_ptr<Terminal> terminal_;
  std::unique_ptr<console::Display> display_;
  std::unique_ptr<console::KeySource> keys_;
  FdOutput out_{1};
  PosixFiles files_;
};

}  // namespace host
