#pragma once
// The one run loop of every platform. The console asks it for keys, for a pause, for pictures and
// for the pace of frames; it waits through the platform (host/platform.hpp), and acts on what each
// wait reports: keys are queued, a terminal's bytes go to the terminal's session (its key decoder
// and the probe of its answers), a resize or a continue repaints, a stop gives the terminal back
// and takes it again, and an end from outside ends the run as console::ProgramEnd with its exit
// status, which the console's run hands back after closing the files.

#include <chrono>
#include <deque>
#include <optional>

#include "console/host_ports.hpp"
#include "host/clock.hpp"
#include "host/paced_display.hpp"
#include "host/platform.hpp"
#include "host/stream_text.hpp"
#include "host/terminal_session.hpp"

namespace host {

class RunLoop final : public console::KeySource, public console::Display {
 public:
  // Asks the terminal what it can do when the keys come from one; throws console::ProgramEnd when
  // it is gone.
  explicit RunLoop(Platform& platform);

  // The display of the console: the pictures on the platform's surface, the frames at their pace.
  console::Display& display() { return *this; }

  void present(const console::ConsoleState& state) override;
  void present_frame(const console::ConsoleState& state) override;
  bool shows_frames() const override { return display_.shown_anywhere(); }

  std::optional<console::Keystroke> wait_key() override;
  std::optional<console::Keystroke> ready_key() override;
  bool input_ended() const override { return input_ended_; }
  bool key_waiting() override;
  void discard_waiting() override;
  void pause(std::chrono::milliseconds length) override;

  // Reads the terminal's answers still on their way, briefly, then gives the terminal back.
  void give_back();

 private:
  void act(WaitResult result);
  // Lets time pass until `deadline`, acting on the events that come meanwhile.
  void sleep_until(Clock::time_point deadline);
  // Acts on everything that has happened by now; of redirected input only one read, when no key
  // is queued.
  void take_what_is_there();
  std::optional<console::Keystroke> next_key();
  void stop();
  // A picture that shows the cursor changes its style and colour: the terminal is asked of them
  // first, the first time.
  void before_cursor_shown(const console::ConsoleState& state);

  Platform& platform_;
  const Platform::KeyOrigin origin_;
  PacedDisplay display_;
  std::optional<TerminalSession> terminal_;  // on a platform with a terminal
  std::deque<console::Keystroke> queue_;
  StreamText stream_text_;  // redirected input's bytes, as the keys they stand for
  std::optional<console::Keystroke> peeked_;
  bool input_ended_ = false;
};

}  // namespace host
