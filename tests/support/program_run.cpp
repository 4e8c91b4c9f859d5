/*
 * Forks and executes a program, then gathers its two output streams through separate pipes until
 * both reach end of file or the time limit passes. The child arranges its directory, streams,
 * signals and environment before exec; a failed setup step it checks exits with 126, a failed exec
 * with 127. The parent polls both pipes together, so a full one cannot block the child while the
 * other is being read, and finally reaps the child.
 */
#include "tests/support/program_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

ProgramRun run_program(const std::string& program, const ProgramOptions& options) {
  int out_pipe[2];
  int err_pipe[2];
  // Close-on-exec leaves the program only the dup2 copies, so end of file arrives once those are
  // closed.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), options.arguments.begin(), options.arguments.end());
  // These pointers refer into argv_text, which must not grow from here on.
  std::vector<char*> argv;
  for (std::string& argument : argv_text) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::setsid();
    if (!options.working_directory.empty() && ::chdir(options.working_directory.c_str()) != 0) ::_exit(126);
    const int null_input = ::open("/dev/null", O_RDONLY);
    if (null_input < 0) ::_exit(126);
    ::dup2(null_input, STDIN_FILENO);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    if (options.output == ProgramOptions::Output::closed) ::close(STDOUT_FILENO);
    // With both original ends closed, a write to standard output raises SIGPIPE, or fails with
    // EPIPE if that signal is ignored.
    if (options.output == ProgramOptions::Output::unread_pipe) {
      int unread[2];
      if (::pipe(unread) != 0) ::_exit(126);
      ::dup2(unread[1], STDOUT_FILENO);
      ::close(unread[0]);
      ::close(unread[1]);
    }
    if (options.sigpipe_ignored) ::signal(SIGPIPE, SIG_IGN);
    for (const auto& [name, value] : options.environment) {
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

  ProgramRun run;
  const auto deadline = std::chrono::steady_clock::now() + options.time_limit;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* texts[2] = {&run.output, &run.errors};
  int open_pipes = 2;
  while (open_pipes > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Milliseconds are truncated, so 0.6 ms left counts as 0; a negative timeout would make poll
    // wait without limit.
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      run.timed_out = true;
      break;
    }
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll skips negative descriptors.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace testing_support
