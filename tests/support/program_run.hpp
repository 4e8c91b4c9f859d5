#pragma once
// The real program run once without a terminal: arguments, a working directory, standard input
// from /dev/null, standard output and standard error collected apart, and a time limit.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int status = -1;         // the exit code; -1 when killed (by the time limit or a signal)
  int signal = 0;          // the signal that ended it, when one did
  bool timed_out = false;  // killed at the time limit
  std::string output;      // standard output
  std::string errors;      // standard error
};

struct ProgramOptions {
  std::vector<std::string> arguments;
  std::filesystem::path working_directory;  // empty: the test's own
  // Set in the program's environment on top of the test's; an empty value removes the variable.
  std::map<std::string, std::string> environment;
  std::chrono::milliseconds time_limit{20000};
  // Standard output: collected (into ProgramRun::output), closed at the start (`>&-`), or a pipe
  // whose reader has gone (`| true` once `true` has ended).
  enum class Output : std::uint8_t { collected, closed, unread_pipe };
  Output output = Output::collected;
  // Started with SIGPIPE ignored, as some parents start their children.
  bool sigpipe_ignored = false;
};

// Runs `program` in a session of its own, so that it has no controlling terminal to find.
ProgramRun run_program(const std::string& program, const ProgramOptions& options);

}  // namespace testing_support
