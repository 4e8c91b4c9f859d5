#pragma once
// A program run on a pseudo-terminal of 80x25 for the benchmarks: its output is read from the
// master, counted, and fed into an emulated terminal (libvterm) whose answers go back to the
// program as a terminal's would; keys are written on the master.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // Forks and executes the program with a pseudo-terminal of 80x25 as its three streams.
  explicit PtyChild(const Launch& launch);
  // Kills the program if it still runs, and reaps it.
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t pid() const { return pid_; }
  // Just before the fork.
  Clock::time_point started() const { return started_; }

  // Reads until `done` holds for the emulated screen after a read, or `timeout` passes; gives the
  // time at which the read that completed it returned.
  std::optional<Clock::time_point> read_until(const std::function<bool(const Screen&)>& done,
                                              std::chrono::milliseconds timeout);
  // Reads until `deadline`, or until the program closes the terminal.
  void read_for_until(Clock::time_point deadline);
  // Reads until nothing arrives for `quiet`.
  void read_until_quiet(std::chrono::milliseconds quiet);
  // Writes keys on the master; gives the time just before the write.
  Clock::time_point send(std::string_view keys);

  // Reads until the program has ended (or `timeout`), then reaps it: its exit status, or nullopt.
  std::optional<int> finish(std::chrono::milliseconds timeout);
  // The resources the program used, once finished.
  const rusage& usage() const { return usage_; }

  const std::string& output() const { return output_; }
  const Screen& screen() const { return screen_; }
  bool closed() const { return closed_; }

 private:
  // One read of what is there, waiting at most `timeout`; false when nothing came.
  bool read_once(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int master_ = -1;
  bool closed_ = false;
  bool reaped_ = false;
  bool synchronised_output_ = false;
  Clock::time_point started_{};
  std::string output_;
  Screen screen_{25, 80};
  rusage usage_{};
};

// Processor time the process has used so far, from /proc (the scheduler's nanoseconds where the
// kernel keeps them, else the clock ticks of its stat line).
std::chrono::nanoseconds processor_time(pid_t pid);
// The peak resident set size (VmHWM) of a running process, in KiB; 0 when unknown.
long peak_resident_kib(pid_t pid);

}  // namespace bench
