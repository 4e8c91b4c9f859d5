#include "host/posix/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/signals.hpp"
#include "host/terminal/cursor_sequences.hpp"
#include "host/terminal/keypad_mode.hpp"
#include "host/terminal/sgr.hpp"

namespace host {

namespace {

// The output changes of every run, with their undo: the cursor hidden (the undo shows it), wrap
// off, the keypad in its application mode; the colours that the renderer sets are put back to the
// terminal's own. The cursor's style and colour are given back as the run loop says, once it
// knows what the terminal had (give_cursor_back_with): nothing until then.
constexpr std::size_t cursor_style_change = 3;
constexpr std::size_t cursor_colour_change = 4;
const std::vector<std::pair<std::string, std::string>>& standard_changes() {
  static const std::vector<std::pair<std::string, std::string>> changes{
      {std::string(hide_cursor), std::string(show_cursor)},
      {"\x1b[?7l", "\x1b[?7h"},
      {std::string(keypad_application_on), std::string(keypad_application_off)},
      {"", ""},  // cursor_style_change
      {"", ""},  // cursor_colour_change
      {"", std::string(default_colours)},
  };
  return changes;
}

termios raw_modes(termios modes) {
  // No echo, no line editing, no signal keys: Ctrl-C, Ctrl-Z and Ctrl-\ are keys of the program.
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // No flow control (Ctrl-S, Ctrl-Q are keys), no CR/LF translation, no stripping.
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  // No output translation: the renderer places every byte itself.
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

Terminal::Terminal(int fd) : fd_(fd) {
  for (const auto& [apply, undo] : standard_changes()) changes_.push_back({apply, undo, std::nullopt});
}

Terminal::~Terminal() {
  give_back();
}

void Terminal::record_undo_of(std::size_t change) {
  changes_[change].step = undo_.size();
  record({changes_[change].undo, std::nullopt});
}

void Terminal::record(UndoStep step) {
  undo_.push_back(std::move(step));
  publish_emergency_restore();
}

bool Terminal::take_over() {
  if (taken_) return true;
  taken_ = true;
  termios modes{};
  if (tcgetattr(fd_, &modes) == 0) {
    saved_ = modes;
    erase_character_ = modes.c_cc[VERASE];
    raw_ = raw_modes(modes);
    // The undo is recorded before the change, so that a crash in between still restores.
    record({{}, modes});
    tcsetattr(fd_, TCSAFLUSH, &*raw_);
  }
  std::string apply;
  for (std::size_t change = 0; change < changes_.size(); ++change) {
    record_undo_of(change);
    apply += changes_[change].apply;
  }
  return write_all(apply);
}

bool Terminal::reassert() {
  if (!taken_) return take_over();
  if (raw_) tcsetattr(fd_, TCSADRAIN, &*raw_);
  return apply_output_changes();
}

bool Terminal::apply_output_changes() {
  std::string apply;
  for (const Change& change : changes_) apply += change.again.value_or(change.apply);
  return write_all(apply);
}

bool Terminal::apply_change(std::string apply, std::string undo, std::optional<std::string> again) {
  changes_.push_back({apply, std::move(undo), std::move(again)});
  if (!taken_) return true;
  record_undo_of(changes_.size() - 1);
  return write_all(apply);
}

void Terminal::give_cursor_back_with(std::string style, std::string colour) {
  changes_[cursor_style_change].undo = std::move(style);
  changes_[cursor_colour_change].undo = std::move(colour);
  if (!taken_) return;
  for (const std::size_t change : {cursor_style_change, cursor_colour_change})
    undo_[changes_[change].step].bytes = changes_[change].undo;
  publish_emergency_restore();
}

void Terminal::give_back() {
  if (!taken_) return;
  taken_ = false;
  // From here on a crash has nothing to restore: what is given back is the user's again.
  SignalWatch::clear_emergency_restore();
  std::string bytes;
  auto flush = [&] {
    // A terminal that is gone has nothing left to give back to.
    write_all(bytes);
    bytes.clear();
  };
  for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
    bytes += step->bytes;
    if (step->modes) {
      flush();
      tcsetattr(fd_, TCSADRAIN, &*step->modes);
    }
  }
  flush();
  undo_.clear();
}

std::string Terminal::restore_bytes() const {
  std::string bytes;
  for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) bytes += step->bytes;
  return bytes;
}

void Terminal::publish_emergency_restore() const {
  SignalWatch::set_emergency_restore(fd_, restore_bytes(), saved_modes());
}

bool Terminal::write_all(std::string_view bytes) {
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
      lost_ = true;
      return false;
    }
  }
  return true;
}

std::optional<std::string> Terminal::read_ready() {
  char buffer[256];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return std::string();
  // End of file, EIO, or a descriptor that is no longer a terminal: the other side is gone. The
  // wait does not go round again, so a hung-up line cannot make the program spin.
  lost_ = true;
  return std::nullopt;
}

std::pair<int, int> Terminal::size() const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
  return {25, 80};
}

}  // namespace host
