#pragma once
// The signals of the process. Their handlers only record what came and wake the platform's wait
// through a pipe; the wait reports them to the run loop, which acts on them. The one
// exception are the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS): their
// handler gives the terminal back at once, with raw write() and tcsetattr() only, and lets the
// signal end the process as it would have. Signals whose default is to do nothing (SIGCHLD,
// SIGURG) are left as they are.

#include <termios.h>

#include <optional>
#include <string_view>

namespace host {

// The signals that end the run in order when they come from outside: every one whose default
// action ends the process, but for the crash signals and SIGKILL, the real-time signals included.
// The terminal is given back, the open files are closed, and the exit status is 128 + the signal.
bool ends_the_run(int signal);

// The exit status of a run ended by one of those signals.
constexpr int exit_status_of_signal(int signal) {
  return 128 + signal;
}

class SignalWatch {
 public:
  // Installs the handlers for the whole process (one watch at a time). An ending signal that the
  // process was started with ignored stays ignored. A write to a closed pipe, or past the file size
  // limit, fails instead of killing the program; SIGPIPE and SIGXFSZ end the run only when another
  // process sends them.
  SignalWatch();
  // Puts the handlers back as they were found.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The descriptor that becomes readable when a signal is recorded; -1 when there is none.
  int wake_fd() const;
  // Takes the next recorded signal, in the order in which they are acted on (the ends first, then
  // a stop, then what only repaints), and empties the wake pipe; std::nullopt when none is left.
  std::optional<int> take_recorded();

  // Stops the process as SIGTSTP does by default; returns once it is continued.
  void stop_process();

  // What the crash handler writes back to the terminal on `fd`: the undo bytes, then the modes.
  // Kept ready in memory that the handler can read; `modes` may be null (output only).
  static void set_emergency_restore(int fd, std::string_view bytes, const termios* modes);
  static void clear_emergency_restore();

 private:
  bool owner_ = false;  // this watch installed the handlers
};

}  // namespace host
