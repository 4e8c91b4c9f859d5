#pragma once
// The grid shown on a terminal: one write per picture, frames paced to the display's refresh.

#include <optional>

#include "console/host_ports.hpp"
#include "host/clock.hpp"
#include "host/posix/terminal.hpp"
#include "host/screen_renderer.hpp"

namespace host {

class SignalWatch;

class TerminalDisplay final : public console::Display {
 public:
  // The pacing of frames acts on the signals of `signals`. Made when the terminal has just been
  // taken over (its cursor hidden), or before it is.
  TerminalDisplay(Terminal& terminal, RenderOptions options, SignalWatch& signals);

  void present(const console::ConsoleState& state) override;
  void present_frame(const console::ConsoleState& state) override;

  // Draws the last picture again, whole: the terminal's contents are not known any more.
  void repaint();
  // The terminal has a new size: the last picture again, as much of it as fits.
  void resize(int rows, int columns);
  // The terminal draws each picture whole when asked to (mode 2026): the next pictures ask it.
  void set_synchronized(bool synchronized) { renderer_.set_synchronized(synchronized); }

  // Shortest time between two frames of an animation: a 60 Hz display.
  static constexpr std::chrono::microseconds frame_interval{16667};

 private:
  Terminal& terminal_;
  SignalWatch& signals_;
  ScreenRenderer renderer_;
  Clock::time_point last_frame_{};
  std::optional<console::ConsoleState> shown_;  // the last picture presented
};

// The grid with nowhere to show it: no terminal, nothing waits.
class NoDisplay final : public console::Display {
 public:
  void present(const console::ConsoleState&) override {}
  void present_frame(const console::ConsoleState&) override {}
};

}  // namespace host
