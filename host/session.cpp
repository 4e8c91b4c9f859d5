/*
 * Chooses the display and the key source from what descriptors 0 and 1 are, and hands them out
 * with the output and files as one set of ports. The terminal is settled first, since both the
 * display and the keyboard are built on it.
 */
#include "host/session.hpp"

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <clocale>

#include <fcntl.h>
#include <unistd.h>

#include "host/stream_keys.hpp"
#include "host/terminal_keys.hpp"

namespace host {

namespace {

RenderOptions render_options() {
  RenderOptions options;
  // Without this the process stays in the "C" locale, and the codeset asked for next would not be
  // the user's.
  std::setlocale(LC_CTYPE, "");
  options.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* colorterm = std::getenv("COLORTERM");
  options.truecolor = colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  return options;
}

}  // namespace

Session::Session() {
  flags_.output_is_console = isatty(1) == 1;
  flags_.input_is_console = isatty(0) == 1;

  // The grid is shown on standard output's terminal, else on the controlling terminal.
  if (flags_.output_is_console) {
    tty_fd_ = 1;
  } else {
    tty_fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    own_tty_fd_ = tty_fd_ >= 0;
  }

  if (tty_fd_ >= 0) {
    terminal_ = std::make_unique<Terminal>(tty_fd_);
    terminal_->take_over();
    display_ = std::make_unique<TerminalDisplay>(*terminal_, render_options());
  } else {
    display_ = std::make_unique<NoDisplay>();
  }

  if (flags_.input_is_console && terminal_) {
    KeyDecoder::Options options;
    // Known only once take_over() has read the modes, which it did above.
    options.erase_character = terminal_->erase_character();
    keys_ = std::make_unique<TerminalKeys>(*terminal_, options);
  } else {
    keys_ = std::make_unique<StreamKeys>(0);
  }
}

Session::~Session() {
  // Must come before the close: the restore bytes go through this descriptor. The terminal's own
  // destructor runs later and finds nothing left to undo.
  give_back();
  if (own_tty_fd_) ::close(tty_fd_);
}

void Session::give_back() {
  if (terminal_) terminal_->give_back();
}

console::HostPorts Session::ports() { return console::HostPorts{*display_, *keys_, out_, files_, flags_}; }

}  // namespace host
