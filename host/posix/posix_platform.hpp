#pragma once
// The run loop's platform on a POSIX system: which streams are the console, the terminal that
// shows the grid and gives the keys, redirected input, the files, and the signals as the events of
// the run (an end, a stop, a continue, a resize), all built from the descriptors the process was
// given.

#include <memory>
#include <optional>

#include "host/platform.hpp"
#include "host/posix/descriptor.hpp"
#include "host/posix/posix_files.hpp"
#include "host/posix/signals.hpp"
#include "host/posix/terminal.hpp"
#include "host/posix/terminal_surface.hpp"

namespace host {

class PosixPlatform final : public Platform, public TerminalLink {
 public:
  // Installs the signal handlers first, so that a signal during the start is recorded, not lost;
  // then takes the terminal over. Throws console::ProgramEnd when the terminal is gone.
  PosixPlatform();
  ~PosixPlatform() override;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  console::ConsoleFlags flags() const override { return flags_; }
  KeyOrigin key_origin() const override { return origin_; }
  std::uint8_t erase_character() const override;
  Surface* surface() override { return surface_ ? &*surface_ : nullptr; }
  console::FileHost& files() override { return files_; }
  TerminalLink* terminal() override { return this; }

  WaitResult wait(std::optional<Clock::time_point> deadline, Listen listen) override;

  bool send_to_terminal(std::string_view bytes) override;
  bool use_keyboard_protocol() override;
  std::optional<TerminalFacts> terminal_facts() const override;
  bool give_cursor_back_with(std::string_view style, std::string_view colour) override;
  bool use_bracketed_paste() override;
  bool terminal_in_use() const override;
  void give_back() override;
  void stop_process() override { signals_.stop_process(); }
  bool take_over() override;
  bool reassert() override;

 private:
  // What a signal asks of the run.
  static WaitResult result_of(int signal);
  // Reads the descriptor the keys come from, once it is readable.
  WaitResult read_keys();

  SignalWatch signals_;
  Descriptor opened_tty_;  // the terminal that shows the grid where it was opened here; closed last
  int tty_fd_ = -1;        // the terminal that shows the grid, if any
  console::ConsoleFlags flags_{};
  KeyOrigin origin_ = KeyOrigin::stream;
  std::unique_ptr<Terminal> terminal_;
  std::optional<TerminalSurface> surface_;
  bool stream_ended_ = false;  // redirected input is not read again once it has ended
  PosixFiles files_;
};

}  // namespace host
