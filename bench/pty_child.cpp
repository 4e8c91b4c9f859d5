/*
 * Turns a Launch into the options of a PtyProgram and puts timed waits on top of its reads. The
 * emulated screen moves on only while output is being read, so each wait works by pumping program_
 * and looking again. The two free functions watch a process from outside through /proc, and need a
 * pid that has not been reaped yet.
 */
#include "bench/pty_child.hpp"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace bench {

namespace {

using testing_support::PtyOptions;

PtyOptions options_of(const Launch& launch) {
  PtyOptions options;
  options.program = launch.argv.at(0);
  options.arguments.assign(launch.argv.begin() + 1, launch.argv.end());
  options.working_directory = launch.directory;
  options.environment.clear();
  for (const std::string& entry : launch.environment) {
    const auto equals = entry.find('=');
    // Splits at the first '=': "A=b=c" gives A the value "b=c", and an entry without '=' becomes a
    // variable with an empty value.
    options.environment[entry.substr(0, equals)] =
        equals == std::string::npos ? "" : entry.substr(equals + 1);
  }
  options.job_control = false;
  return options;
}

}  // namespace

PtyChild::PtyChild(const Launch& launch) : program_(options_of(launch)) {
  if (launch.synchronised_output) {
    program_.set_reply_editor([](std::string& replies) {
      // In this mode report 0 means the mode is unknown and 2 that it is known but switched off.
      constexpr std::string_view unknown = "\x1b[?2026;0$y";
      const auto at = replies.find(unknown);
      if (at != std::string::npos) replies.replace(at, unknown.size(), "\x1b[?2026;2$y");
    });
  }
}

std::optional<Clock::time_point> PtyChild::read_until(const std::function<bool(const Screen&)>& done,
                                                      std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  if (done(screen())) return Clock::now();
  while (!closed()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() < 0) return std::nullopt;
    // left is cut down to whole milliseconds, so one is added: with 0.4 ms to go this waits 1 ms
    // instead of 0.
    if (program_.read_output(left + std::chrono::milliseconds(1))) {
      // Taken before done runs, so the cost of the check stays out of the measured time.
      const auto arrived = Clock::now();
      if (done(screen())) return arrived;
    }
  }
  return std::nullopt;
}

void PtyChild::read_for_until(Clock::time_point deadline) {
  while (!closed()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    program_.read_output(left);
  }
}

void PtyChild::read_until_quiet(std::chrono::milliseconds quiet) {
  while (program_.read_output(quiet)) {
  }
}

Clock::time_point PtyChild::send(std::string_view keys) {
  const auto at = Clock::now();
  program_.send(keys);
  return at;
}

std::optional<int> PtyChild::finish(std::chrono::milliseconds timeout) {
  const auto status = program_.wait_exit(timeout);
  if (!status) return std::nullopt;
  return status->exited ? status->code : 128 + status->signal;
}

std::chrono::nanoseconds processor_time(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long on_cpu_ns = -1;
  if (schedstat >> on_cpu_ns && on_cpu_ns >= 0) return std::chrono::nanoseconds(on_cpu_ns);

  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long long user = 0, system = 0;
  // What follows the ')' starts at field 3, the state; fields 14 and 15 are user and system time
  // in clock ticks.
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) user = std::stoll(field);
    if (i == 15) {
      system = std::stoll(field);
      break;
    }
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  // At 100 ticks a second, 12 + 3 ticks give 150,000,000 ns.
  return std::chrono::nanoseconds((user + system) * 1'000'000'000LL / ticks);
}

long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace bench
