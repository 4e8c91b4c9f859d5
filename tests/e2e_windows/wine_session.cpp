/*
 * Prepares runs of Windows programs under wine and drives one of them over pipes. The prefix read
 * from a file goes into one environment map, which serves both the pseudo-terminal options and the
 * piped program. That program is forked in the constructor, wait_for_output gathers what it prints
 * in a buffer, and finish closes its input and reaps it; the destructor goes through finish before
 * it resorts to a kill.
 */
#include "tests/e2e_windows/wine_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>

#include "tests/support/file_contents.hpp"

namespace e2e_windows {

std::string wine_prefix() {
  const std::string no_prefix = "no wine prefix: the fixture e2e_windows_wine_prefix_setup makes it";
  if (!std::filesystem::exists(ZORBL_WINE_PREFIX_FILE)) throw std::runtime_error(no_prefix);
  const std::string lines = testing_support::file_contents(ZORBL_WINE_PREFIX_FILE);
  // Only the first line counts; without a line break, find gives npos and the whole text is taken.
  const std::string prefix = lines.substr(0, lines.find('\n'));
  if (prefix.empty()) throw std::runtime_error(no_prefix);
  return prefix;
}

std::map<std::string, std::string> wine_environment() {
  std::map<std::string, std::string> environment{
      {"TERM", "xterm-256color"},
      {"LANG", "C.UTF-8"},
      {"WINEPREFIX", wine_prefix()},
      {"WINEDEBUG", "-all"},
      // No offer to install Mono or Gecko into a new prefix, and no debugger after a crash: the
      // process ends with the exception's code, as on Windows without a debugger.
      {"WINEDLLOVERRIDES", "mscoree,mshtml=;winedbg.exe=d"}};
  // Taken over from the caller's environment; a variable that is unset there stays out of the map.
  for (const char* name : {"PATH", "HOME", "USER", "TMPDIR"}) {
    if (const char* value = std::getenv(name)) environment.emplace(name, value);
  }
  return environment;
}

testing_support::PtyOptions windows_options(const std::filesystem::path& directory) {
  testing_support::PtyOptions options;
  options.program = ZORBL_WINE;
  options.arguments = {ZORBL_WINDOWS_EXE};
  options.working_directory = directory;
  options.environment = wine_environment();
  return options;
}

WineProgram::WineProgram(const std::string& program, const std::vector<std::string>& arguments) {
  int to_child[2];
  int from_child[2];
  // Close-on-exec, so that neither this program nor any other child keeps the pipes open.
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  std::vector<std::string> argument_strings{ZORBL_WINE, program};
  argument_strings.insert(argument_strings.end(), arguments.begin(), arguments.end());
  // The pointers lead into argument_strings, which must not change or go away before execve. The
  // list ends with the null pointer that execve requires.
  std::vector<char*> argv;
  for (auto& a : argument_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment_strings;
  for (const auto& [name, value] : wine_environment()) environment_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : environment_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // No terminal of its own: a session without one.
    ::setsid();
    ::dup2(to_child[0], STDIN_FILENO);
    ::dup2(from_child[1], STDOUT_FILENO);
    // dup2 gives copies without close-on-exec, so the three standard streams survive execve while
    // the original descriptors close.
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  input_fd_ = to_child[1];
  output_fd_ = from_child[0];
}

WineProgram::~WineProgram() {
  if (pid_ > 0) finish(std::chrono::milliseconds(5000));
  // Still running after its input ended: only this child is ended, never a group.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (output_fd_ >= 0) ::close(output_fd_);
}

// The search covers all output gathered since the start, so a text split between two reads is
// found, and one that came earlier succeeds at once, even with a zero timeout.
bool WineProgram::wait_for_output(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (output_.find(text) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{output_fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(output_fd_, buffer, sizeof buffer);
    // End of output or a read error ends the wait before the deadline.
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// After a timeout pid_ stays set, so finish can be called again; once the child is reaped, further
// calls return -1.
int WineProgram::finish(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return -1;
  if (input_fd_ >= 0) {
    ::close(input_fd_);
    input_fd_ = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // Forgetting the reaped process keeps the destructor from signalling a number the system may
      // have given to another.
      pid_ = -1;
      // An end by a signal has no exit code and gives -1, the same as a timeout.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace e2e_windows
