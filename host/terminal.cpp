#include "host/terminal.hpp"

#include <cerrno>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace host {

Terminal::Terminal(int fd) : fd_(fd) {}

Terminal::~Terminal() { give_back(); }

void Terminal::take_over() {
  termios modes{};
  if (tcgetattr(fd_, &modes) == 0) {
    saved_ = modes;
    erase_character_ = modes.c_cc[VERASE];
    termios raw = modes;
    // No echo, no line editing, no signal keys: Ctrl-C, Ctrl-Z and Ctrl-\ are keys of the program.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // No flow control (Ctrl-S, Ctrl-Q are keys), no CR/LF translation, no stripping.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
    // No output translation: the presenter places every byte itself.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSAFLUSH, &raw);
  }
  taken_ = true;
  // Hidden cursor and no automatic wrap while the program runs; the undo shows the cursor in the
  // user's own shape and turns wrap back on. The colours are reset too.
  write_all("\x1b[?25l\x1b[?7l");
  restore_bytes_ = "\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h" + restore_bytes_;
}

void Terminal::add_undo(std::string restore_bytes) { restore_bytes_ = restore_bytes + restore_bytes_; }

void Terminal::give_back() {
  if (!taken_) return;
  taken_ = false;
  try {
    write_all(restore_bytes_);
  } catch (const TerminalLost&) {
    // Nothing is left to give back to.
  }
  if (saved_) tcsetattr(fd_, TCSADRAIN, &*saved_);
}

void Terminal::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      throw TerminalLost{};
    }
  }
}

std::string Terminal::read_some(std::optional<std::chrono::milliseconds> timeout) {
  pollfd p{fd_, POLLIN, 0};
  const int wait_ms = timeout ? static_cast<int>(timeout->count()) : -1;
  const int ready = ::poll(&p, 1, wait_ms);
  if (ready < 0) {
    if (errno == EINTR) return {};
    throw TerminalLost{};
  }
  if (ready == 0) return {};
  if (p.revents & (POLLERR | POLLNVAL)) throw TerminalLost{};
  char buffer[256];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  // End of file or EIO: the other side of the line is gone.
  throw TerminalLost{};
}

bool Terminal::readable_now() {
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

std::pair<int, int> Terminal::size() const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
  return {25, 80};
}

}  // namespace host
