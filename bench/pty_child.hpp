#pragma once
// A benchmarked program on a pseudo-terminal of 80x25, run by the tests' runner (PtyProgram) as a
// terminal window runs its shell: the program leads its own session, started by one fork, so that a
// start-up time counts no shell. Its output is counted and fed into an emulated terminal (libvterm)
// whose answers go back to the program as a terminal's would; keys are written on the master. What
// it adds is the clock: when a picture was complete, when a key was sent.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pty_program.hpp"
#include "tests/support/vterm_screen.hpp"

namespace bench {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, as the write log's times
using Screen = testing_support::VtermScreen;

struct Launch {
  std::vector<std::string> argv;         // argv[0] is the program's path
  std::string directory;                 // the working directory
  std::vector<std::string> environment;  // "NAME=value"; nothing else is passed on
  // Answers the question for synchronised output (mode 2026) as a terminal that has it, where
  // libvterm says it does not know the mode.
  bool synchronised_output = false;
};

class PtyChild {
 public:
  // Forks and executes the program with a pseudo-terminal of 80x25 as its three streams; the
  // program is killed and reaped, if it still runs, when the PtyChild goes.
  explicit PtyChild(const Launch& launch);

  pid_t pid() const { return program_.pid(); }
  // Just before the fork.
  Clock::time_point started() const { return program_.started(); }

  // Reads until `done` holds for the emulated screen after a read, or `timeout` passes; gives the
  // time at which the read that completed it returned.
  std::optional<Clock::time_point> read_until(const std::function<bool(const Screen&)>& done,
                                              std::chrono::milliseconds timeout);
  // Reads until `deadline`, or until the program has ended.
  void read_for_until(Clock::time_point deadline);
  // Reads until nothing arrives for `quiet`.
  void read_until_quiet(std::chrono::milliseconds quiet);
  // Writes keys on the master; gives the time just before the write.
  Clock::time_point send(std::string_view keys);

  // Reads until the program has ended (or `timeout`), then reaps it: its exit status (128 + the
  // signal for a program killed by one), or nullopt.
  std::optional<int> finish(std::chrono::milliseconds timeout);
  // The resources the program used, once finished.
  const rusage& usage() const { return program_.usage(); }

  const std::string& output() const { return program_.terminal_output(); }
  const Screen& screen() const { return program_.screen(); }
  // Whether the program has ended.
  bool closed() { return program_.ended(); }

 private:
  testing_support::PtyProgram program_;
};

// Processor time the process has used so far, from /proc (the scheduler's nanoseconds where the
// kernel keeps them, else the clock ticks of its stat line).
std::chrono::nanoseconds processor_time(pid_t pid);
// The peak resident set size (VmHWM) of a running process, in KiB; 0 when unknown.
long peak_resident_kib(pid_t pid);

}  // namespace bench
