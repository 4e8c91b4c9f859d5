#include "bench/pty_child.hpp"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

namespace {

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

PtyChild::PtyChild(const Launch& launch) : synchronised_output_(launch.synchronised_output) {
  // Everything the child needs is made before the fork: after it only exec-safe calls are made.
  std::vector<std::string> argv = launch.argv;
  std::vector<std::string> environment = launch.environment;
  const std::vector<char*> argv_pointers = pointers_to(argv);
  const std::vector<char*> environment_pointers = pointers_to(environment);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;

  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    if (chdir(launch.directory.c_str()) != 0) _exit(126);
    execve(argv_pointers[0], argv_pointers.data(), environment_pointers.data());
    _exit(127);
  }
}

PtyChild::~PtyChild() {
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyChild::read_once(std::chrono::milliseconds timeout) {
  if (closed_) return false;
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) {
    // EIO: every slave descriptor is closed, the program has ended.
    if (n == 0 || errno != EINTR) closed_ = true;
    return false;
  }
  const std::string_view bytes(buffer, static_cast<std::size_t>(n));
  output_.append(bytes);
  screen_.feed(bytes);
  std::string replies = screen_.take_replies();
  if (synchronised_output_) {
    constexpr std::string_view unknown = "\x1b[?2026;0$y";
    const auto at = replies.find(unknown);
    if (at != std::string::npos) replies.replace(at, unknown.size(), "\x1b[?2026;2$y");
  }
  if (!replies.empty()) send(replies);
  return true;
}

std::optional<Clock::time_point> PtyChild::read_until(const std::function<bool(const Screen&)>& done,
                                                      std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  if (done(screen_)) return Clock::now();
  while (!closed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() < 0) return std::nullopt;
    if (read_once(left + std::chrono::milliseconds(1))) {
      const auto arrived = Clock::now();
      if (done(screen_)) return arrived;
    }
  }
  return std::nullopt;
}

void PtyChild::read_for_until(Clock::time_point deadline) {
  while (!closed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    read_once(left);
  }
}

void PtyChild::read_until_quiet(std::chrono::milliseconds quiet) {
  while (read_once(quiet)) {
  }
}

Clock::time_point PtyChild::send(std::string_view keys) {
  const auto at = Clock::now();
  while (!keys.empty()) {
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n > 0) {
      keys.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return at;
}

std::optional<int> PtyChild::finish(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  read_for_until(deadline);
  int status = 0;
  // The terminal is closed; the process itself may need a moment more to be gone.
  while (Clock::now() < deadline + std::chrono::milliseconds(500)) {
    const pid_t done = wait4(pid_, &status, WNOHANG, &usage_);
    if (done == pid_) {
      reaped_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    usleep(1000);
  }
  return std::nullopt;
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
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) user = std::stoll(field);
    if (i == 15) {
      system = std::stoll(field);
      break;
    }
  }
  const long ticks = sysconf(_SC_CLK_TCK);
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
