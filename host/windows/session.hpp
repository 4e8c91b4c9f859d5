#pragma once
// The process's host on Windows: which standard handles are the console, the console that shows
// the grid, the keyboard, standard output and the files; and the run of a program on it, from the
// start to every kind of end.

#include <memory>

#include "console/console.hpp"
#include "host/run_session.hpp"
#include "host/windows/console_display.hpp"
#include "host/windows/end_watch.hpp"
#include "host/windows/handle_output.hpp"
#include "host/windows/windows_console.hpp"
#include "host/windows/windows_files.hpp"

namespace host {

class Session {
 public:
  // Takes the console over; the ends from outside that `watch` records end this session's waits.
  explicit Session(EndWatch& watch);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  console::HostPorts ports();
  // Gives the console back as it was found; also done by the destructor.
  void give_back();

 private:
  EndWatch& watch_;
  HANDLE own_output_ = INVALID_HANDLE_VALUE;  // CONOUT$, opened here when standard output is not the console
  console::ConsoleFlags flags_{};
  std::unique_ptr<WindowsConsole> console_;
  std::unique_ptr<console::Display> display_;
  ConsoleDisplay* console_display_ = nullptr;
  std::unique_ptr<console::KeySource> keys_;
  HandleOutput out_;
  WindowsFiles files_;
};

}  // namespace host
