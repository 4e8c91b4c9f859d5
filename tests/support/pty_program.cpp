#include "tests/support/pty_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/unprivileged.hpp"

extern char** environ;

namespace testing_support {

namespace {

using Clock = PtyProgram::Clock;

// Written through the slave side once the program has ended; when it comes out of the master side,
// everything the program wrote before has come out too (the kernel moves pseudo-terminal output
// to the master side in the background). It is an application program command, which no terminal
// shows, and it is taken out before the emulator sees it.
constexpr std::string_view drain_marker = "\x1b_pty-session-drain\x1b\\";

// How often the program's state is looked at while nothing is written: pacing of the wait, not a
// condition of any test.
constexpr std::chrono::milliseconds look_interval{20};

// What the job-control shell tells of each change of the program's state.
struct ChildNews {
  int status = 0;
  rusage usage{};
};

// Room for all that a terminal takes at once, so that a picture mostly comes in one read.
constexpr std::size_t read_size = 65536;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void set_cloexec(int fd) {
  ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// In the child between fork and exec only async-signal-safe calls are made; on failure the errno
// goes to the parent through `report_fd`.
[[noreturn]] void child_failed(int report_fd) {
  const int error = errno;
  [[maybe_unused]] const ssize_t n = ::write(report_fd, &error, sizeof error);
  ::_exit(127);
}

// Whether the child reported a step that failed before it became the program (the report's pipe
// closes unread on exec); the errno it sent goes to `child_error`. The pipe is closed.
bool child_reported(int report_fd, int& child_error) {
  ssize_t n;
  do {
    n = ::read(report_fd, &child_error, sizeof child_error);
  } while (n < 0 && errno == EINTR);
  ::close(report_fd);
  return n > 0;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  if (status.exited) return out << "exit status " << status.code;
  return out << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

std::string stty_g(const termios& modes) {
  char part[32];
  std::string out;
  std::snprintf(part, sizeof part, "%x:%x:%x:%x", static_cast<unsigned>(modes.c_iflag),
                static_cast<unsigned>(modes.c_oflag), static_cast<unsigned>(modes.c_cflag),
                static_cast<unsigned>(modes.c_lflag));
  out = part;
  for (std::size_t i = 0; i < NCCS; ++i) {
    std::snprintf(part, sizeof part, ":%x", static_cast<unsigned>(modes.c_cc[i]));
    out += part;
  }
  std::snprintf(part, sizeof part, " ispeed %u ospeed %u", static_cast<unsigned>(cfgetispeed(&modes)),
                static_cast<unsigned>(cfgetospeed(&modes)));
  return out + part;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

PtyProgram::PtyProgram(PtyOptions options)
    : options_(std::move(options)), emulator_(options_.rows, options_.columns) {
  if (options_.program.empty()) throw std::invalid_argument("PtyProgram: no program to run");
  emulator_.set_answers_queries(options_.answers_queries);
  emulator_.set_fills_with_default(options_.fills_with_default);
  emulator_.set_sender([this](std::string_view bytes) { replies_.append(bytes); });
  start(options_);
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && state_ != ChildState::ended) ::kill(pid_, SIGKILL);
  if (shell_pid_ > 0) {
    int status = 0;
    ::waitpid(shell_pid_, &status, 0);
  } else if (pid_ > 0 && state_ != ChildState::ended) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  for (int fd : {master_fd_, slave_fd_, input_fd_, output_fd_, status_fd_}) {
    if (fd >= 0) ::close(fd);
  }
}

void PtyProgram::start(const PtyOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (::openpty(&master_fd_, &slave_fd_, nullptr, nullptr, &size) != 0) fail("openpty");
  set_cloexec(master_fd_);
  set_cloexec(slave_fd_);
  ::fcntl(master_fd_, F_SETFL, ::fcntl(master_fd_, F_GETFL) | O_NONBLOCK);
  if (::tcgetattr(slave_fd_, &modes_before_) != 0) fail("tcgetattr");

  // Everything the child needs is made before the fork.
  std::vector<std::string> argument_strings{options.program};
  argument_strings.insert(argument_strings.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (auto& a : argument_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::map<std::string, std::string> environment = options.environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto equals = entry.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = entry.substr(0, equals);
    if (name.ends_with("SAN_OPTIONS")) environment.emplace(name, entry.substr(equals + 1));
  }
  std::vector<std::string> environment_strings;
  for (const auto& [name, value] : environment) environment_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : environment_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int input_pipe[2] = {-1, -1};
  int output_pipe[2] = {-1, -1};
  int input_file = -1;
  int output_file = -1;
  if (options.input == Stream::pipe && ::pipe2(input_pipe, O_CLOEXEC) != 0) fail("pipe");
  if (options.output == Stream::pipe && ::pipe2(output_pipe, O_CLOEXEC) != 0) fail("pipe");
  // Once the child has its ends of the streams, the parent closes them and keeps its own.
  const auto keep_parent_ends = [&] {
    for (int fd : {input_pipe[0], output_pipe[1], input_file, output_file}) {
      if (fd >= 0) ::close(fd);
    }
    input_fd_ = input_pipe[1];
    output_fd_ = output_pipe[0];
    if (output_fd_ >= 0) ::fcntl(output_fd_, F_SETFL, ::fcntl(output_fd_, F_GETFL) | O_NONBLOCK);
  };
  if (options.input == Stream::file) {
    input_file = ::open(options.input_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (input_file < 0) fail("open " + options.input_file.string());
  }
  if (options.output == Stream::file) {
    output_file = ::open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output_file < 0) fail("open " + options.output_file.string());
  }
  if (options.output == Stream::terminal_write_only) {
    output_file = ::open(::ptsname(master_fd_), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (output_file < 0) fail("open the terminal for writing only");
  }
  // -1: the stream is closed in the program.
  const int in_fd = options.input == Stream::pipe     ? input_pipe[0]
                    : options.input == Stream::file   ? input_file
                    : options.input == Stream::closed ? -1
                                                      : slave_fd_;
  const int out_fd = options.output == Stream::pipe ? output_pipe[1]
                     : options.output == Stream::file || options.output == Stream::terminal_write_only
                         ? output_file
                     : options.output == Stream::closed ? -1
                                                        : slave_fd_;
  const int error_fd = options.error == Stream::closed ? -1 : slave_fd_;
  const std::vector<int> ignored_signals = options.ignored_signals;
  const bool unprivileged = options.unprivileged;
  const std::string directory = options.working_directory.string();

  int report[2];
  int statuses[2];
  if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(statuses, O_CLOEXEC) != 0) fail("pipe");
  const bool controlling_terminal = options.controlling_terminal;
  const int slave = slave_fd_;
  const rlimit no_core{0, 0};
  const int streams[3] = {in_fd, out_fd, error_fd};
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  // What the program's process does between fork and exec, under the shell or not: only
  // async-signal-safe calls.
  const auto become_program = [&] {
    ::setrlimit(RLIMIT_CORE, &no_core);
    for (int fd = 0; fd < 3; ++fd) {
      if (streams[fd] >= 0 ? ::dup2(streams[fd], fd) < 0 : (::close(fd) != 0 && errno != EBADF))
        child_failed(report[1]);
    }
    if (unprivileged && !become_unprivileged()) child_failed(report[1]);
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) child_failed(report[1]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (int s : ignored_signals) ::sigaction(s, &ignore, nullptr);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    child_failed(report[1]);
  };
  const auto default_signals = [&] {
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) ::sigaction(s, &standard, nullptr);
  };

  started_ = Clock::now();
  if (!options.job_control) {
    // The program leads a session of its own, the terminal its controlling terminal.
    pid_ = ::fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
      default_signals();
      if (::setsid() < 0) child_failed(report[1]);
      if (controlling_terminal && ::ioctl(slave, TIOCSCTTY, 0) != 0) child_failed(report[1]);
      become_program();
    }
    ::close(report[1]);
    ::close(statuses[0]);
    ::close(statuses[1]);
    keep_parent_ends();
    int child_error = 0;
    if (child_reported(report[0], child_error)) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      state_ = ChildState::ended;
      errno = child_error;
      fail("starting " + options.program);
    }
    return;
  }

  // The program runs as a job under a small job-control shell: the shell leads a session of its
  // own on the terminal, the program is a process group of its own in the terminal's foreground,
  // and the shell waits for it and tells the test each change of its state. So the program can be
  // stopped (the kernel does not stop a process group that has no shell to continue it), and a
  // hang-up reaches it as the loss of its terminal, while the shell ignores the SIGHUP that the
  // kernel sends the session's leader.
  shell_pid_ = ::fork();
  if (shell_pid_ < 0) fail("fork");
  if (shell_pid_ == 0) {
    // Between fork and exec only async-signal-safe calls are made.
    default_signals();
    if (::setsid() < 0) child_failed(report[1]);
    if (controlling_terminal && ::ioctl(slave, TIOCSCTTY, 0) != 0) child_failed(report[1]);

    const pid_t program = ::fork();
    if (program < 0) child_failed(report[1]);
    if (program == 0) {
      if (::setpgid(0, 0) != 0) child_failed(report[1]);
      // SIGTTOU is blocked here, so taking the foreground does not stop this process.
      if (controlling_terminal && ::tcsetpgrp(slave, ::getpid()) != 0) child_failed(report[1]);
      become_program();
    }

    // The shell keeps nothing but the pipe to the test: no copy of the master side (a hang-up
    // must hang up), none of the program's pipes (their ends must reach the other side).
    const int tell = statuses[1];
    if (tell > 0) ::close_range(0, static_cast<unsigned>(tell - 1), 0);
    ::close_range(static_cast<unsigned>(tell + 1), ~0U, 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGHUP, &ignore, nullptr);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    [[maybe_unused]] ssize_t n = ::write(tell, &program, sizeof program);
    for (;;) {
      ChildNews news;
      const pid_t r = ::wait4(program, &news.status, WUNTRACED | WCONTINUED, &news.usage);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) ::_exit(1);
      n = ::write(tell, &news, sizeof news);
      if (WIFEXITED(news.status) || WIFSIGNALED(news.status)) ::_exit(0);
    }
  }

  ::close(report[1]);
  ::close(statuses[1]);
  status_fd_ = statuses[0];
  keep_parent_ends();

  int child_error = 0;
  const bool reported = child_reported(report[0], child_error);
  pid_t program = -1;
  ssize_t got;
  do {
    got = ::read(status_fd_, &program, sizeof program);
  } while (got < 0 && errno == EINTR);
  if (reported || got != sizeof program) {
    if (got == sizeof program) ::kill(program, SIGKILL);
    ::kill(shell_pid_, SIGKILL);
    int status = 0;
    ::waitpid(shell_pid_, &status, 0);
    shell_pid_ = -1;
    state_ = ChildState::ended;
    errno = child_error;
    fail("starting " + options.program);
  }
  pid_ = program;
  ::fcntl(status_fd_, F_SETFL, ::fcntl(status_fd_, F_GETFL) | O_NONBLOCK);
}

void PtyProgram::take_terminal_bytes(std::string_view bytes) {
  terminal_output_.append(bytes);
  emulator_.feed(bytes);
  flush_replies();
}

void PtyProgram::flush_replies() {
  if (replies_.empty()) return;
  std::string bytes = std::move(replies_);
  replies_.clear();
  if (reply_editor_) reply_editor_(bytes);
  write_master(bytes);
}

void PtyProgram::write_master(std::string_view bytes) {
  while (!bytes.empty() && master_fd_ >= 0) {
    const ssize_t n = ::write(master_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The program is not reading; wait for room without leaving its output unread, so that
      // neither side waits for the other for ever.
      pollfd p{master_fd_, POLLOUT, 0};
      ::poll(&p, 1, static_cast<int>(look_interval.count()));
      char buffer[4096];
      const ssize_t r = ::read(master_fd_, buffer, sizeof buffer);
      if (r > 0) {
        terminal_output_.append(buffer, static_cast<std::size_t>(r));
        emulator_.feed(std::string_view(buffer, static_cast<std::size_t>(r)));
      }
      update_child_state();
      if (state_ == ChildState::ended) return;
      continue;
    }
    return;  // the program's side is gone: nothing is left to type to
  }
}

void PtyProgram::send(std::string_view bytes) {
  write_master(bytes);
}

void PtyProgram::send_key(VTermKey key, VTermModifier modifiers) {
  emulator_.send_key(key, modifiers);
  flush_replies();
}

void PtyProgram::paste(std::string_view text) {
  emulator_.paste(text);
  flush_replies();
}

void PtyProgram::write_input(std::string_view bytes) {
  while (!bytes.empty() && input_fd_ >= 0) {
    const ssize_t n = ::write(input_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      return;
    }
  }
}

void PtyProgram::close_input() {
  if (input_fd_ >= 0) ::close(input_fd_);
  input_fd_ = -1;
}

void PtyProgram::close_standard_output() {
  if (output_fd_ >= 0) ::close(output_fd_);
  output_fd_ = -1;
}

bool PtyProgram::read_output(Duration timeout) {
  pollfd fds[2];
  nfds_t count = 0;
  if (master_fd_ >= 0) fds[count++] = {master_fd_, POLLIN, 0};
  if (output_fd_ >= 0) fds[count++] = {output_fd_, POLLIN, 0};
  const int ready = ::poll(fds, count, static_cast<int>(timeout.count()));
  if (ready <= 0) return false;
  bool came = false;
  char buffer[read_size];
  for (nfds_t i = 0; i < count; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    const int fd = fds[i].fd;
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        came = true;
        const std::string_view bytes(buffer, static_cast<std::size_t>(n));
        if (fd == master_fd_) {
          take_terminal_bytes(bytes);
        } else {
          standard_output_.append(bytes);
        }
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 && fd == output_fd_) {  // the program closed its standard output
        ::close(output_fd_);
        output_fd_ = -1;
      }
      break;  // EAGAIN: all there is for now; EIO: the slave side is closed
    }
  }
  return came;
}

void PtyProgram::update_child_state() {
  if (shell_pid_ < 0) {
    // The program is this process's own child.
    while (state_ != ChildState::ended) {
      int status = 0;
      const pid_t r = ::wait4(pid_, &status, WNOHANG | WUNTRACED | WCONTINUED, &usage_);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return;  // no news
      take_child_status(status);
    }
    return;
  }
  while (state_ != ChildState::ended) {
    ChildNews news;
    const ssize_t n = ::read(status_fd_, &news, sizeof news);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;  // no news
    if (n != sizeof news) {
      // The shell is gone without word of the program's end (it was killed).
      state_ = ChildState::ended;
      exit_status_ = ExitStatus::killed_by(SIGKILL);
      return;
    }
    usage_ = news.usage;
    take_child_status(news.status);
  }
}

void PtyProgram::take_child_status(int status) {
  if (WIFEXITED(status)) {
    state_ = ChildState::ended;
    exit_status_ = ExitStatus::exit_code(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    state_ = ChildState::ended;
    exit_status_ = ExitStatus::killed_by(WTERMSIG(status));
  } else if (WIFSTOPPED(status)) {
    state_ = ChildState::stopped;
  } else if (WIFCONTINUED(status)) {
    state_ = ChildState::running;
  }
}

void PtyProgram::take_all_written() {
  if (master_fd_ < 0 || ::write(slave_fd_, drain_marker.data(), drain_marker.size()) !=
                            static_cast<ssize_t>(drain_marker.size()))
    return;
  std::string tail;
  const auto deadline = Clock::now() + default_timeout;
  while (!tail.ends_with(drain_marker) && Clock::now() < deadline) {
    pollfd p{master_fd_, POLLIN, 0};
    if (::poll(&p, 1, remaining_ms(deadline)) <= 0) break;
    char buffer[read_size];
    const ssize_t n = ::read(master_fd_, buffer, sizeof buffer);
    if (n > 0) tail.append(buffer, static_cast<std::size_t>(n));
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
  }
  if (tail.ends_with(drain_marker)) tail.resize(tail.size() - drain_marker.size());
  take_terminal_bytes(tail);
}

void PtyProgram::settle() {
  if (settled_ || state_ != ChildState::ended) return;
  settled_ = true;
  termios after{};
  if (::tcgetattr(slave_fd_, &after) == 0) modes_after_ = after;
  take_all_written();

  // Standard output as a pipe: its end comes when the program's last copy of it is closed.
  while (output_fd_ >= 0) {
    pollfd p{output_fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(default_timeout.count())) <= 0) break;
    read_output(Duration{0});
  }
}

WaitResult PtyProgram::wait_for(const std::function<bool(const VtermScreen&)>& holds, std::string_view what,
                                Duration timeout, bool end_is_enough) {
  const auto deadline = Clock::now() + timeout;
  // Once the program's end has been taken in whole, only what others write to the terminal can still
  // change it. An end only noticed (by running()) is taken in here, with the last of its output.
  const bool settled_before = settled_;
  for (;;) {
    if (holds(emulator_)) return {true, {}};
    update_child_state();
    if (state_ == ChildState::ended && !settled_before) {
      settle();
      if (end_is_enough || holds(emulator_)) return {true, {}};
      std::ostringstream failure;
      failure << "the program ended (" << exit_status_ << ") before " << what << "; the screen:\n"
              << emulator_.screen_text();
      return {false, failure.str()};
    }
    if (Clock::now() >= deadline) {
      return {false, "still not " + std::string(what) + " after " + std::to_string(timeout.count()) +
                         " ms; the screen:\n" + emulator_.screen_text()};
    }
    read_output(std::min(Duration{remaining_ms(deadline)}, Duration{look_interval}));
  }
}

WaitResult PtyProgram::wait_for_text(int row, int column, std::string_view text, Duration timeout) {
  const std::string expected(text);
  std::string description =
      "\"" + expected + "\" on row " + std::to_string(row) + " at column " + std::to_string(column);
  // Counted in glyphs: a multi-byte glyph is one column.
  int glyphs = 0;
  for (unsigned char c : expected) glyphs += (c & 0xC0) != 0x80;
  return wait_until(
      [&](const VtermScreen& screen) {
        return row <= screen.rows() && screen.row_text(row, column, glyphs) == expected;
      },
      description, timeout);
}

std::optional<ExitStatus> PtyProgram::wait_exit(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    update_child_state();
    if (state_ == ChildState::ended) {
      settle();
      return exit_status_;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    if (master_fd_ >= 0 || output_fd_ >= 0) {
      read_output(std::min(Duration{remaining_ms(deadline)}, Duration{look_interval}));
    } else {
      std::this_thread::sleep_for(look_interval);
    }
  }
}

std::optional<ExitStatus> PtyProgram::press_until_exit(std::string_view bytes, Duration timeout) {
  // Long enough between two presses for any pause before a key to end.
  constexpr Duration between_presses{250};
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    send(bytes);
    const auto status = wait_exit(std::min(between_presses, Duration{remaining_ms(deadline)}));
    if (status || Clock::now() >= deadline) return status;
  }
}

bool PtyProgram::running() {
  update_child_state();
  return state_ == ChildState::running;
}

bool PtyProgram::ended() {
  update_child_state();
  return state_ == ChildState::ended;
}

bool PtyProgram::keeps_running(Duration look) {
  return !wait_exit(look) && running();
}

bool PtyProgram::wait_stopped(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    update_child_state();
    if (state_ == ChildState::stopped) {
      // The program gave the terminal back before it stopped; let that reach the screen.
      read_output(Duration{0});
      return true;
    }
    if (state_ == ChildState::ended || Clock::now() >= deadline) return false;
    read_output(std::min(Duration{remaining_ms(deadline)}, Duration{look_interval}));
  }
}

void PtyProgram::resize(int rows, int columns) {
  emulator_.resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (::ioctl(master_fd_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
}

void PtyProgram::send_signal(int signal) {
  // Only a program not yet known to have ended: its number may already be another process's.
  update_child_state();
  if (state_ != ChildState::ended) ::kill(pid_, signal);
}

void PtyProgram::hang_up() {
  if (master_fd_ >= 0) ::close(master_fd_);
  master_fd_ = -1;
}

void PtyProgram::write_to_terminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(slave_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      return;
    }
  }
}

std::optional<termios> PtyProgram::modes_now() const {
  termios now{};
  if (::tcgetattr(slave_fd_, &now) != 0) return std::nullopt;
  return now;
}

void PtyProgram::set_modes(const termios& modes) {
  if (::tcsetattr(slave_fd_, TCSANOW, &modes) != 0) fail("tcsetattr");
}

std::string PtyProgram::unread_input() {
  termios modes{};
  if (::tcgetattr(slave_fd_, &modes) != 0) fail("tcgetattr");
  // Without line editing every byte of the queue can be read, a line finished or not; the modes are
  // put back afterwards.
  termios reading = modes;
  reading.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  reading.c_cc[VMIN] = 0;
  reading.c_cc[VTIME] = 0;
  if (::tcsetattr(slave_fd_, TCSANOW, &reading) != 0) fail("tcsetattr");
  std::string bytes;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(slave_fd_, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      break;
    }
  }
  ::tcsetattr(slave_fd_, TCSANOW, &modes);
  return bytes;
}

}  // namespace testing_support
