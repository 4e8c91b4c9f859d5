/*
 * Runs a child program on a pseudo-terminal and keeps an emulated screen in step with what it
 * writes. Output moves only when pump is called, from wait_until, pause or end: it reads one
 * chunk, feeds the screen and sends the screen's replies back through the master side. No thread
 * does this in between, so a program that writes much or waits for an answer may stall until the
 * next call. The running_ flag tells end whether there is still a child to signal and reap.
 */
#include "tools/screenshots/pty_program.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>
#include <vector>

namespace screenshots {

std::string screen_text(const VtermScreen& screen) {
  std::string out;
  for (int row = 1; row <= screen.rows(); ++row) out += "  |" + screen.row_text(row) + "|\n";
  return out;
}

PtyProgram::PtyProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
                       const std::map<std::string, std::string>& environment, int rows, int columns)
    : screen_(rows, columns) {
  // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
  std::vector<std::string> entries;
  for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  // These pointers lead into the strings of entries, so that vector must be complete before this
  // loop and stay unchanged until execve.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string program_path = program.string();
  const std::string directory_path = directory.string();
  char* argv[] = {const_cast<char*>(program_path.c_str()), nullptr};

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  pid_ = ::forkpty(&master_fd_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (::chdir(directory_path.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  running_ = true;
}

PtyProgram::~PtyProgram() {
  end();
  if (master_fd_ >= 0) ::close(master_fd_);
}

void PtyProgram::end() {
  // A child that pause found already ended has been reaped, so its process number must not be
  // signalled again. For one that is merely stopped, SIGCONT goes first, as it could not act on
  // SIGTERM otherwise.
  if (!running_) return;
  running_ = false;
  ::kill(pid_, SIGCONT);
  ::kill(pid_, SIGTERM);
  // The program gives its terminal back on SIGTERM; a program that does not end is killed.
  for (int tries = 0; tries < 200; ++tries) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    // Reading on while waiting keeps the program from blocking on a full terminal buffer as it
    // writes its last output; 200 tries of 10 ms allow it about two seconds.
    pump(Duration{10});
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

void PtyProgram::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      // A write may take only part of the bytes; the rest goes round again, as does everything
      // after an interrupted call.
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR) {
      throw std::runtime_error("the program's terminal took no more input");
    }
  }
}

bool PtyProgram::pump(Duration timeout) {
  pollfd p{master_fd_, POLLIN, 0};
  // True means that the terminal is still open, not that anything was read.
  if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return true;
  char buffer[8192];
  const ssize_t n = ::read(master_fd_, buffer, sizeof buffer);
  if (n <= 0) return n < 0 && errno == EINTR;  // EIO: the program's side is closed
  screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  // Answers to the program's questions (device attributes, cursor position) go back to it.
  const std::string replies = screen_.take_replies();
  if (!replies.empty()) send(replies);
  return true;
}

void PtyProgram::wait_until(const std::function<bool(const VtermScreen&)>& holds, std::string_view what,
                            Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds(screen_)) {
    const auto left = std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now());
    if (left <= Duration{0} || !pump(std::min(left, Duration{50}))) {
      if (holds(screen_)) return;
      throw std::runtime_error("the screen never showed " + std::string(what) + "; it shows:\n" +
                               screen_text(screen_));
    }
  }
}

void PtyProgram::pause() {
  ::kill(pid_, SIGSTOP);
  int status = 0;
  // WUNTRACED makes waitpid return for a stop as well as for an end, and only an end clears the
  // flag.
  if (::waitpid(pid_, &status, WUNTRACED) == pid_ && !WIFSTOPPED(status)) running_ = false;
  // What it wrote before it stopped is all in the terminal's buffer by now.
  while (true) {
    pollfd p{master_fd_, POLLIN, 0};
    // Chunks are taken until 20 ms pass with nothing to read, or the terminal closes.
    if (::poll(&p, 1, 20) <= 0 || !pump(Duration{0})) break;
  }
}

void PtyProgram::resume() {
  ::kill(pid_, SIGCONT);
}

}  // namespace screenshots
