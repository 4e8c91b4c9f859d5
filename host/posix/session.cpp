#include "host/posix/session.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host/posix/stream_keys.hpp"

namespace host {

namespace {

RenderOptions render_options() {
  RenderOptions options;
  std::setlocale(LC_CTYPE, "");
  options.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* colorterm = std::getenv("COLORTERM");
  options.truecolor =
      colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  return options;
}

}  // namespace

Session::Session(SignalWatch& signals) : signals_(signals) {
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
    // Taken over whatever standard input is: keys typed on a terminal that shows the screen are
    // never echoed on it, even while the keys come from a file.
    terminal_ = std::make_unique<Terminal>(tty_fd_, signals_);
    terminal_->take_over();
    auto display = std::make_unique<TerminalDisplay>(*terminal_, render_options(), signals_);
    terminal_display_ = display.get();
    display_ = std::move(display);
  } else {
    display_ = std::make_unique<NoDisplay>();
  }

  if (flags_.input_is_console && terminal_) {
    KeyDecoder::Options options;
    options.erase_character = terminal_->erase_character();
    auto keys = std::make_unique<TerminalKeys>(*terminal_, options, signals_);
    terminal_keys_ = keys.get();
    keys_ = std::move(keys);
    ask_terminal();
  } else {
    // Nobody would read the answers: the terminal is not asked.
    keys_ = std::make_unique<StreamKeys>(0, signals_);
    probe_.give_up();
  }

  signals_.set_reaction([this](int signal) { react(signal); });
}

Session::~Session() {
  signals_.set_reaction(nullptr);
  give_back();
  if (own_tty_fd_) ::close(tty_fd_);
}

void Session::ask_terminal() {
  terminal_keys_->set_reply_handler([this](const TerminalReply& reply) { act_on(reply); });
  terminal_->write_all(TerminalProbe::questions);
}

void Session::act_on(const TerminalReply& reply) {
  switch (probe_.take(reply)) {
    case TerminalProbe::Finding::keyboard_protocol:
      // From now on Escape and the keys that legacy input cannot tell apart come as key reports.
      terminal_->apply_change(std::string(TerminalProbe::keyboard_protocol_on),
                              std::string(TerminalProbe::keyboard_protocol_off),
                              std::string(TerminalProbe::keyboard_protocol_again));
      break;
    case TerminalProbe::Finding::synchronized_output:
      if (terminal_display_) terminal_display_->set_synchronized(true);
      break;
    case TerminalProbe::Finding::nothing:
      break;
  }
}

void Session::settle_answers() {
  if (!terminal_keys_ || !probe_.awaiting_answers() || !terminal_->taken() || terminal_->lost()) return;
  try {
    terminal_keys_->read_replies_until([this] { return !probe_.awaiting_answers(); },
                                       TerminalProbe::end_wait);
  } catch (const TerminalLost&) {
    // Nothing is left to read from.
  }
  // Whatever has not come by now is not awaited again, at a later stop or at the end.
  probe_.give_up();
}

void Session::give_back() {
  settle_answers();
  if (terminal_) terminal_->give_back();
}

void Session::react(int signal) {
  if (ends_the_run(signal)) throw EndSignal{signal};
  switch (signal) {
    case SIGTSTP:
      // Stopped as by Ctrl-Z: the shell gets its terminal as it gave it; on the return the
      // terminal is taken again and the whole picture drawn, at the size the window has now.
      give_back();
      signals_.stop_process();
      if (terminal_) {
        terminal_->take_over();
        const auto [rows, columns] = terminal_->size();
        terminal_display_->resize(rows, columns);
      }
      break;
    case SIGCONT:
      // Continued after a stop that was not the program's own (SIGSTOP): whoever had the
      // terminal meanwhile may have changed its modes and its picture.
      if (terminal_) {
        terminal_->reassert();
        terminal_display_->repaint();
      }
      break;
    case SIGWINCH:
      if (terminal_) {
        const auto [rows, columns] = terminal_->size();
        terminal_display_->resize(rows, columns);
      }
      break;
    default:
      break;
  }
}

console::HostPorts Session::ports() {
  return console::HostPorts{*display_, *keys_, out_, files_, flags_};
}

int run_session(const std::function<void(console::Console&)>& program) {
  // The handlers come first, so that a signal during the start is recorded, not lost.
  SignalWatch signals;
  try {
    Session session(signals);
    console::Console con(session.ports());
    int status;
    try {
      status = con.run(program);
    } catch (const EndSignal& end) {
      con.close_all_files();
      status = end.exit_status();
    } catch (const TerminalLost&) {
      con.close_all_files();
      status = 1;
    }
    session.give_back();
    return status;
  } catch (const EndSignal& end) {
    return end.exit_status();
  } catch (const TerminalLost&) {
    return 1;
  }
}

}  // namespace host
