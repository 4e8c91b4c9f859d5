#include "host/posix/posix_platform.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

#include "host/end_run.hpp"
#include "host/posix/screen_terminal.hpp"
#include "host/posix/terminal_facts.hpp"
#include "host/posix/utf8_locale.hpp"
#include "host/terminal/bracketed_paste.hpp"
#include "host/terminal/cursor_sequences.hpp"
#include "host/terminal/render_options.hpp"
#include "host/terminal/terminal_probe.hpp"

namespace host {

namespace {

// A wait until `deadline` as poll() takes it: -1 for ever; a very long one is cut to some twelve
// days, after which the loop waits again.
int poll_timeout(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  return static_cast<int>(std::min<long long>(milliseconds_until(*deadline).count(), 1 << 30));
}

}  // namespace

std::unique_ptr<Platform> make_platform() {
  return std::make_unique<PosixPlatform>();
}

PosixPlatform::PosixPlatform() {
  flags_.output_is_console = isatty(1) == 1;
  flags_.input_is_console = isatty(0) == 1;

  // The grid is shown on standard output's terminal, else on the controlling terminal.
  ScreenTerminal screen = open_screen_terminal();
  tty_fd_ = screen.fd;
  opened_tty_ = std::move(screen.opened);

  if (tty_fd_ >= 0) {
    // Taken over whatever standard input is: keys typed on a terminal that shows the screen are
    // never echoed on it, even while the keys come from a file.
    terminal_ = std::make_unique<Terminal>(tty_fd_);
    // A terminal gone already ends the run before it starts; the members give back what was taken
    // and close what was opened.
    if (!terminal_->take_over()) end_run(lost_terminal_status);
    surface_.emplace(*terminal_, render_options(utf8_locale()));
  }
  origin_ = flags_.input_is_console && terminal_ ? KeyOrigin::terminal : KeyOrigin::stream;
}

PosixPlatform::~PosixPlatform() {
  give_back();
}

std::uint8_t PosixPlatform::erase_character() const {
  return terminal_ ? terminal_->erase_character() : 127;
}

WaitResult PosixPlatform::result_of(int signal) {
  if (ends_the_run(signal)) return WaitResult::end_of_run(exit_status_of_signal(signal));
  switch (signal) {
    case SIGTSTP:
      return WaitResult::of(WaitResult::Kind::suspend);
    case SIGCONT:
      return WaitResult::of(WaitResult::Kind::continued);
    case SIGWINCH:
      return WaitResult::of(WaitResult::Kind::resized);
    default:
      return WaitResult{};
  }
}

WaitResult PosixPlatform::read_keys() {
  if (origin_ == KeyOrigin::terminal) {
    std::optional<std::string> bytes = terminal_->read_ready();
    if (!bytes) return WaitResult::of(WaitResult::Kind::lost);
    return WaitResult::of_bytes(WaitResult::Kind::terminal_bytes, std::move(*bytes));
  }
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n > 0)
      return WaitResult::of_bytes(WaitResult::Kind::stream_bytes,
                                  std::string(chunk, static_cast<std::size_t>(n)));
    if (n < 0 && errno == EINTR) continue;
    // End of file, or an input that cannot be read any more: there are no more keys.
    stream_ended_ = true;
    return WaitResult::of(WaitResult::Kind::input_ended);
  }
}

WaitResult PosixPlatform::wait(std::optional<Clock::time_point> deadline, Listen listen) {
  const bool events = listen != Listen::terminal_answers;
  // The descriptor of the keys: the terminal's, else standard input. A pipe may stay silent for
  // ever, and a signal must still be acted on meanwhile: the wake pipe is polled beside it.
  int keys_fd = -1;
  if (listen != Listen::events) {
    if (origin_ == KeyOrigin::terminal) {
      keys_fd = terminal_->fd();
    } else if (listen == Listen::input_and_events && !stream_ended_) {
      keys_fd = 0;
    }
  }
  const int wake_fd = events ? signals_.wake_fd() : -1;
  for (;;) {
    if (events) {
      if (const std::optional<int> signal = signals_.take_recorded()) return result_of(*signal);
    }
    pollfd fds[2] = {{keys_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const int ready = ::poll(fds, 2, poll_timeout(deadline));
    if (ready < 0) {
      if (errno == EINTR || errno == EAGAIN) {
        if (!events && deadline && Clock::now() >= *deadline) return WaitResult{};
        continue;
      }
      if (keys_fd < 0) return WaitResult{};
      return read_keys();  // the read finds out what is wrong with the descriptor
    }
    if (wake_fd >= 0 && fds[1].revents != 0) continue;  // a signal: reported at the top
    if (keys_fd >= 0 && fds[0].revents != 0) return read_keys();
    if (deadline && Clock::now() >= *deadline) return WaitResult{};
  }
}

bool PosixPlatform::send_to_terminal(std::string_view bytes) {
  return !terminal_ || terminal_->write_all(bytes);
}

bool PosixPlatform::use_keyboard_protocol() {
  if (!terminal_) return true;
  return terminal_->apply_change(std::string(TerminalProbe::keyboard_protocol_on),
                                 std::string(TerminalProbe::keyboard_protocol_off),
                                 std::string(TerminalProbe::keyboard_protocol_again));
}

std::optional<TerminalFacts> PosixPlatform::terminal_facts() const {
  if (!terminal_) return std::nullopt;
  return terminal_facts_from_environment();
}

bool PosixPlatform::give_cursor_back_with(std::string_view style, std::string_view colour) {
  if (terminal_) terminal_->give_cursor_back_with(std::string(style), std::string(colour));
  return true;
}

bool PosixPlatform::use_bracketed_paste() {
  return !terminal_ ||
         terminal_->apply_change(std::string(bracketed_paste_on), std::string(bracketed_paste_off));
}

bool PosixPlatform::terminal_in_use() const {
  return terminal_ && terminal_->taken() && !terminal_->lost();
}

void PosixPlatform::give_back() {
  if (terminal_) terminal_->give_back();
}

bool PosixPlatform::take_over() {
  return !terminal_ || terminal_->take_over();
}

bool PosixPlatform::reassert() {
  return !terminal_ || terminal_->reassert();
}

}  // namespace host
