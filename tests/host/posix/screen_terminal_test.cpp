// Which terminal the screen is drawn on, in a child process whose standard output and controlling
// terminal each case sets up with a real pseudo-terminal: standard output's terminal first (opened
// again for reading where standard output is write-only), else the controlling terminal, else none.

#include "host/posix/screen_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/child_process.hpp"

namespace {

using testing_support::expect_child_result;
using testing_support::in_child;
using testing_support::Unavailable;

enum class Output { terminal, terminal_write_only, pipe };

struct ScreenCase {
  const char* name;
  Output output;
  bool controlling_terminal;  // the pseudo-terminal is the child's controlling terminal
  const char* found;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

// What the screen terminal is: the pseudo-terminal whose other end is `master` when what is written
// on it arrives there.
std::string described(const host::ScreenTerminal& screen, int master) {
  if (screen.fd < 0) return "none";
  std::string text = "another file";
  if (::write(screen.fd, "x", 1) == 1) {
    pollfd ready{master, POLLIN, 0};
    char byte = 0;
    if (::poll(&ready, 1, 2000) == 1 && ::read(master, &byte, 1) == 1 && byte == 'x') text = "the terminal";
  }
  text += screen.opened.valid() ? ", opened" : ", standard output";
  text += (::fcntl(screen.fd, F_GETFL) & O_ACCMODE) == O_RDWR ? ", readable" : ", write-only";
  return text;
}

class ScreenTerminalChoice : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTerminalChoice, IsStandardOutputsThenTheControllingOne) {
  const ScreenCase& c = GetParam();
  const auto result = in_child([&] {
    // A session of its own: no controlling terminal until the case gives it one.
    if (::setsid() < 0) throw Unavailable{"setsid"};
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
      throw Unavailable{"no pseudo-terminal"};
    const char* name = ::ptsname(master);
    if (name == nullptr) throw Unavailable{"ptsname"};
    const int terminal = ::open(name, O_RDWR | O_NOCTTY);
    struct stat terminal_stat {};
    if (terminal < 0 || ::fstat(terminal, &terminal_stat) != 0)
      throw Unavailable{"the pseudo-terminal's end"};
    if (c.controlling_terminal && ::ioctl(terminal, TIOCSCTTY, 0) != 0) throw Unavailable{"TIOCSCTTY"};
    int output = -1;
    int pipe_ends[2];
    switch (c.output) {
      case Output::terminal:
        output = terminal;
        break;
      case Output::terminal_write_only:
        output = ::open(name, O_WRONLY | O_NOCTTY);
        break;
      case Output::pipe:
        if (::pipe(pipe_ends) != 0) throw Unavailable{"pipe"};
        output = pipe_ends[1];
        break;
    }
    if (output < 0 || ::dup2(output, 1) < 0) throw Unavailable{"standard output"};
    return described(host::open_screen_terminal(), master);
  });
  expect_child_result(result, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenTerminalChoice,
    ::testing::Values(
        ScreenCase{"OutputsTerminal", Output::terminal, false, "the terminal, standard output, readable"},
        ScreenCase{"OutputsTerminalBesideAControllingOne", Output::terminal, true,
                   "the terminal, standard output, readable"},
        ScreenCase{"OutputsTerminalWriteOnly", Output::terminal_write_only, false,
                   "the terminal, opened, readable"},
        ScreenCase{"ControllingTerminalBehindAPipe", Output::pipe, true, "the terminal, opened, readable"},
        ScreenCase{"NoTerminalBehindAPipe", Output::pipe, false, "none"}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
