#pragma once
// The signals of the process. Their handlers only record what came and wake the program's wait
// through a pipe; the program acts on them where it waits (for a key, for the next frame). The one
// exception are the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS): their
// handler gives the terminal back at once, with raw write() and tcsetattr() only, and lets the
// signal end the process as it would have. Signals whose default is to do nothing (SIGCHLD,
// SIGURG) are left as they are.

#include <termios.h>

#include <functional>
#include <optional>
#include <string_view>

#include "host/clock.hpp"

namespace host {

// The signals that end the run in order when they come from outside: every one whose default
// action ends the process, but for the crash signals and SIGKILL, the real-time signals included.
// The terminal is given back, the open files are closed, and the exit status is 128 + the signal.
bool ends_the_run(int signal);

// A run ended by one of those signals.
struct EndSignal {
  int signal;
  int exit_status() const { return 128 + signal; }
};

class SignalWatch {
 public:
  // What the program does about a recorded signal; it may end the run by throwing.
  using Reaction = std::function<void(int signal)>;

  // Installs the handlers for the whole process (one watch at a time). An ending signal that the
  // process was started with ignored stays ignored. A write to a closed pipe, or past the file size
  // limit, fails instead of killing the program; SIGPIPE and SIGXFSZ end the run only when another
  // process sends them.
  SignalWatch();
  // Puts the handlers back as they were found.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  void set_reaction(Reaction reaction) { reaction_ = std::move(reaction); }

  // Waits until `fd` can be read (bytes, its end or an error) or until `deadline` (for ever
  // without one), acting on the signals that come meanwhile. True when `fd` can be read.
  bool wait_readable(int fd, std::optional<Clock::time_point> deadline);
  // Lets time pass until `deadline`, acting on the signals that come meanwhile.
  void sleep_until(Clock::time_point deadline);
  // Acts on the signals recorded so far.
  void act_on_recorded();

  // Stops the process as SIGTSTP does by default; returns once it is continued.
  void stop_process();

  // What the crash handler writes back to the terminal on `fd`: the undo bytes, then the modes.
  // Kept ready in memory that the handler can read; `modes` may be null (output only).
  static void set_emergency_restore(int fd, std::string_view bytes, const termios* modes);
  static void clear_emergency_restore();

 private:
  Reaction reaction_;
  bool owner_ = false;  // this watch installed the handlers
};

}  // namespace host
