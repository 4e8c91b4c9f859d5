// A start that fails after the platform opened the terminal closes what it opened. The terminal is
// made to refuse the program's first write as a real one does: the program runs in a background job
// whose shell has gone (an orphaned process group) on a terminal with `tostop`, where every write
// and every change of modes fails with EIO. Whether a descriptor was left open is only seen inside
// the process, so the start is made in a child, which compares its descriptors before and after.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/failure.hpp"
#include "host/platform.hpp"
#include "tests/support/child_process.hpp"

namespace {

using testing_support::expect_child_result;
using testing_support::in_child;

std::set<std::string> open_descriptors() {
  std::set<std::string> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    open.insert(entry.path().filename().string());
  return open;
}

// The start, with standard input the terminal and standard output as given; what became of it.
std::string start_and_compare(int terminal, const std::string& name, bool output_on_the_terminal) {
  const int output = output_on_the_terminal ? ::open(name.c_str(), O_WRONLY | O_NOCTTY)  // as `> /dev/pts/N`
                                            : ::open("/dev/null", O_WRONLY);
  if (output < 0 || ::dup2(terminal, 0) != 0 || ::dup2(output, 1) != 1) return "no streams";
  ::close(output);
  ::close(terminal);
  const std::set<std::string> before = open_descriptors();
  std::string outcome;
  try {
    const auto platform = host::make_platform();
    outcome = "started";
  } catch (const console::ProgramEnd& end) {
    outcome = "ended with status " + std::to_string(end.exit_status);
  }
  const std::set<std::string> after = open_descriptors();
  return outcome + (after == before ? ", every descriptor closed" : ", a descriptor left open");
}

// In a session of its own on a new terminal with `tostop`: the start made in an orphaned
// background job of that session, whose outcome comes back through a pipe.
std::string in_orphaned_background_job(bool output_on_the_terminal) {
  int master = -1;
  int terminal = -1;
  char name[256] = {};
  if (::openpty(&master, &terminal, name, nullptr, nullptr) != 0)
    throw testing_support::Unavailable{"no pty"};
  termios modes{};
  ::tcgetattr(terminal, &modes);
  modes.c_lflag |= TOSTOP;
  ::tcsetattr(terminal, TCSANOW, &modes);
  int result[2];
  if (::setsid() < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0 || ::pipe(result) != 0) return "no session";
  const pid_t job_leader = ::fork();
  if (job_leader == 0) {
    // The job's own process group, in the background; its leader goes, so that the one left in
    // it has no parent in the session: the group is orphaned.
    ::setpgid(0, 0);
    const pid_t leader = ::getpid();
    if (::fork() != 0) ::_exit(0);
    while (::getppid() == leader) ::usleep(1000);
    ::close(result[0]);
    const std::string outcome = start_and_compare(terminal, name, output_on_the_terminal);
    [[maybe_unused]] const ssize_t written = ::write(result[1], outcome.data(), outcome.size());
    ::_exit(0);
  }
  ::close(result[1]);
  ::waitpid(job_leader, nullptr, 0);
  std::string outcome;
  char buffer[256];
  for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;)
    outcome.append(buffer, static_cast<std::size_t>(n));
  // The terminal's master side stays open until this process ends: closing it would hang the line
  // up on the session's leader, this process.
  return outcome;
}

struct Output {
  const char* name;
  bool on_the_terminal;  // otherwise a file: the platform opens /dev/tty
  friend void PrintTo(const Output& output, std::ostream* out) { *out << output.name; }
};

class FailedStart : public ::testing::TestWithParam<Output> {};

TEST_P(FailedStart, ClosesTheTerminalItOpened) {
  const Output output = GetParam();
  const testing_support::ChildResult result =
      in_child([output] { return in_orphaned_background_job(output.on_the_terminal); });
  expect_child_result(result, "ended with status 1, every descriptor closed");
}

INSTANTIATE_TEST_SUITE_P(Outputs, FailedStart,
                         ::testing::Values(Output{"OutputOnTheTerminalForWritingOnly", true},
                                           Output{"OutputAFileTheGridOnDevTty", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
