#include "host/posix/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace host {

namespace {

// Every signal whose default action ends the process (terminates it or dumps its core), apart
// from the crash signals below and SIGKILL, which cannot be caught: from outside, each ends the
// run in order. In the order in which they are acted on when several are recorded at once. The
// real-time signals, whose range the C library decides at run time, come after these.
constexpr int ending_signals[] = {
    SIGTERM,   SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE, SIGALRM,
    SIGUSR1,   SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGIO
    SIGIO,  // SIGPOLL on Linux
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
// After the ends: a stop, then what only repaints.
constexpr int other_recorded_signals[] = {SIGTSTP, SIGCONT, SIGWINCH};
// Signals the process raises on itself by what it does; their default dumps core.
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// The real-time signals, as far as this system has them (glibc keeps the first few for itself and
// starts SIGRTMIN behind them).
int first_realtime_signal() {
#ifdef SIGRTMIN
  return SIGRTMIN;
#else
  return 1;
#endif
}
int last_realtime_signal() {
#ifdef SIGRTMAX
  return SIGRTMAX;
#else
  return 0;
#endif
}

bool in(const auto& list, int signal) {
  return std::find(std::begin(list), std::end(list), signal) != std::end(list);
}

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

std::array<std::atomic<bool>, NSIG> recorded{};
std::atomic<int> wake_write_fd{-1};
int wake_read_fd = -1;

// What the crash handler restores. It is written only while `armed` is false, so a handler never
// reads a half-made copy.
struct EmergencyRestore {
  std::atomic<bool> armed{false};
  int fd = -1;
  char bytes[512] = {};
  std::size_t length = 0;
  bool has_modes = false;
  termios modes{};
};
EmergencyRestore emergency;

// The stack on which the crash handler runs, so that it also runs after a stack overflow.
alignas(16) char crash_stack[64 * 1024];

void record(int signal) {
  const int saved_errno = errno;
  recorded[static_cast<std::size_t>(signal)].store(true);
  const int fd = wake_write_fd.load();
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already wakes the wait; nothing is lost when this write fails.
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = saved_errno;
}

// SIGPIPE and SIGXFSZ are also what the kernel sends the process for one of its own writes (to a
// pipe nobody reads, past the file size limit): then the write fails with EPIPE or EFBIG, and the
// program reports that as it reports any failed write. Only the same signal sent by another
// process (kill, sigqueue) ends the run. The kernel sends these as if the process had sent them to
// itself (Linux: SI_USER from its own pid; the BSDs: no sender at all), which no other process can.
void record_if_sent_by_another(int signal, siginfo_t* info, void*) {
  const bool sent = info != nullptr && (info->si_code == SI_USER || info->si_code == SI_QUEUE
#ifdef SI_TKILL
                                        || info->si_code == SI_TKILL
#endif
                                       );
  if (sent && info->si_pid != 0 && info->si_pid != ::getpid()) record(signal);
}

// Only async-signal-safe calls: write(), tcsetattr(), raise().
void crash(int signal) {
  if (emergency.armed.load()) {
    const char* bytes = emergency.bytes;
    std::size_t left = emergency.length;
    while (left > 0) {
      const ssize_t n = ::write(emergency.fd, bytes, left);
      if (n > 0) {
        bytes += n;
        left -= static_cast<std::size_t>(n);
      } else if (!(n < 0 && errno == EINTR)) {
        break;
      }
    }
    if (emergency.has_modes) ::tcsetattr(emergency.fd, TCSANOW, &emergency.modes);
  }
  // The handler was reset to the default on entry (SA_RESETHAND): the signal, raised again, ends
  // the process as it would have without this handler, once the handler returns. A fault raises
  // itself again anyway when its instruction runs once more.
  ::raise(signal);
}

struct InstalledHandlers {
  std::array<struct sigaction, NSIG> previous{};
  std::array<bool, NSIG> replaced{};
  stack_t previous_stack{};
  bool stack_replaced = false;
};
InstalledHandlers installed;
std::atomic<bool> watching{false};

struct sigaction action_of(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  return action;
}

struct sigaction action_of(void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = flags | SA_SIGINFO;
  sigfillset(&action.sa_mask);
  return action;
}

void install(int signal, const struct sigaction& action) {
  const auto i = static_cast<std::size_t>(signal);
  // Where two names are one signal (SIGIO and SIGPOLL), what was found first is what goes back.
  if (installed.replaced[i]) return;
  if (::sigaction(signal, &action, &installed.previous[i]) == 0) installed.replaced[i] = true;
}

// A signal that ends the run is left ignored when the process was started with it ignored: that
// is how a parent says it wants the process to outlive it (nohup for SIGHUP; a shell for SIGINT
// and SIGQUIT of a command it starts in the background).
// The handler is set and the one found read in one call; one found ignoring is put back. The
// watch installs these with every signal blocked, so none can come in between, and one ignored
// that came meanwhile is dropped when SIG_IGN is set again.
void install_ending(int signal, const struct sigaction& action) {
  const auto i = static_cast<std::size_t>(signal);
  if (installed.replaced[i]) return;
  struct sigaction found {};
  if (::sigaction(signal, &action, &found) != 0) return;
  if (!(found.sa_flags & SA_SIGINFO) && found.sa_handler == SIG_IGN) {
    ::sigaction(signal, &found, nullptr);
    return;
  }
  installed.previous[i] = found;
  installed.replaced[i] = true;
}

// Clears the record of `signal`; whether it had come.
bool take_recorded_signal(int signal) {
  return recorded[static_cast<std::size_t>(signal)].exchange(false);
}

}  // namespace

bool ends_the_run(int signal) {
  return in(ending_signals, signal) ||
         (signal >= first_realtime_signal() && signal <= last_realtime_signal());
}

SignalWatch::SignalWatch() {
  owner_ = !watching.exchange(true);
  if (!owner_) return;  // one watch at a time; a second one only waits

  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read_fd = fds[0];
    wake_write_fd.store(fds[1]);
  }
  for (auto& flag : recorded) flag.store(false);

  // The recorded ones restart interrupted calls (a file write must not fail with EINTR); the waits
  // are woken by the pipe instead.
  sigset_t all{}, before{};
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &before);
  for (int signal : ending_signals) {
    const bool may_be_the_kernels = signal == SIGPIPE || signal == SIGXFSZ;
    install_ending(signal, may_be_the_kernels ? action_of(record_if_sent_by_another, SA_RESTART)
                                              : action_of(record, SA_RESTART));
  }
  for (int signal = first_realtime_signal(); signal <= last_realtime_signal(); ++signal)
    install_ending(signal, action_of(record, SA_RESTART));
  for (int signal : other_recorded_signals) install(signal, action_of(record, SA_RESTART));
  ::sigprocmask(SIG_SETMASK, &before, nullptr);

  stack_t stack{};
  stack.ss_sp = crash_stack;
  stack.ss_size = sizeof crash_stack;
  if (::sigaltstack(&stack, &installed.previous_stack) == 0) installed.stack_replaced = true;
  for (int signal : crash_signals) install(signal, action_of(crash, SA_RESETHAND | SA_ONSTACK));
}

SignalWatch::~SignalWatch() {
  if (!owner_) return;
  for (int signal = 1; signal < NSIG; ++signal) {
    const auto i = static_cast<std::size_t>(signal);
    if (installed.replaced[i]) ::sigaction(signal, &installed.previous[i], nullptr);
    installed.replaced[i] = false;
  }
  if (installed.stack_replaced) ::sigaltstack(&installed.previous_stack, nullptr);
  installed.stack_replaced = false;
  const int write_fd = wake_write_fd.exchange(-1);
  if (write_fd >= 0) ::close(write_fd);
  if (wake_read_fd >= 0) ::close(wake_read_fd);
  wake_read_fd = -1;
  clear_emergency_restore();
  watching.store(false);
}

int SignalWatch::wake_fd() const {
  return wake_read_fd;
}

std::optional<int> SignalWatch::take_recorded() {
  if (wake_read_fd >= 0) {
    char drain[64];
    while (::read(wake_read_fd, drain, sizeof drain) > 0) {
    }
  }
  for (int signal : ending_signals)
    if (take_recorded_signal(signal)) return signal;
  for (int signal = first_realtime_signal(); signal <= last_realtime_signal(); ++signal)
    if (take_recorded_signal(signal)) return signal;
  for (int signal : other_recorded_signals)
    if (take_recorded_signal(signal)) return signal;
  return std::nullopt;
}

void SignalWatch::stop_process() {
  // The default action of SIGTSTP stops the process; the kernel does not stop a process group
  // that no job control shell could continue (an orphaned one), and then this returns at once.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction own {};
  ::sigaction(SIGTSTP, &standard, &own);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t previous_mask;
  ::sigprocmask(SIG_UNBLOCK, &tstp, &previous_mask);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  ::sigaction(SIGTSTP, &own, nullptr);
  // The SIGCONT that ended this stop is the caller's to act on, here and now.
  recorded[SIGCONT].store(false);
}

void SignalWatch::set_emergency_restore(int fd, std::string_view bytes, const termios* modes) {
  emergency.armed.store(false);
  emergency.fd = fd;
  emergency.length = std::min(bytes.size(), sizeof emergency.bytes);
  std::memcpy(emergency.bytes, bytes.data(), emergency.length);
  emergency.has_modes = modes != nullptr;
  if (modes) emergency.modes = *modes;
  emergency.armed.store(true);
}

void SignalWatch::clear_emergency_restore() {
  emergency.armed.store(false);
}

}  // namespace host
