#pragma once
// The process's host on a POSIX system: which streams are the console, the terminal that shows the
// grid, the keyboard, standard output and the files, built from the file descriptors the process was
// given; and the run of a program on it, from the start to every kind of end.

#include <functional>
#include <memory>

#include "console/console.hpp"
#include "host/run_session.hpp"
#include "host/posix/fd_output.hpp"
#include "host/posix/posix_files.hpp"
#include "host/posix/signals.hpp"
#include "host/posix/terminal.hpp"
#include "host/posix/terminal_display.hpp"
#include "host/posix/terminal_keys.hpp"
#include "host/terminal_probe.hpp"

namespace host {

class Session {
 public:
  // Takes the terminal over; the signals of `signals` are acted on by this session from now on.
  explicit Session(SignalWatch& signals);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  console::HostPorts ports();

  // Gives the terminal back as it was found; also done by the destructor.
  void give_back();

 private:
  // What a recorded signal does to the run: an end (thrown as EndSignal), a stop, a repaint.
  void react(int signal);
  // Asks the terminal what it can do; the answers are acted on as they come in among the keys.
  void ask_terminal();
  void act_on(const TerminalReply& reply);
  // Before the terminal is given back: the answers still on their way are read, briefly, so that
  // they do not reach whoever reads the terminal next.
  void settle_answers();

  SignalWatch& signals_;
  int tty_fd_ = -1;          // the terminal that shows the grid, if any
  bool own_tty_fd_ = false;  // opened here (/dev/tty), closed here
  console::ConsoleFlags flags_{};
  std::unique_ptr<Terminal> terminal_;
  TerminalDisplay* terminal_display_ = nullptr;  // the display, when it is a terminal
  std::unique_ptr<console::Display> display_;
  std::unique_ptr<console::KeySource> keys_;
  TerminalKeys* terminal_keys_ = nullptr;  // the keys, when they come from the terminal
  TerminalProbe probe_;
  FdOutput out_{1};
  PosixFiles files_;
};

}  // namespace host
