#pragma once
// The grid on the platform's surface, for every platform: one picture per present, frames of an
// animation shown one by one at most once per refresh of a 60 Hz display, as a screen with a
// retrace would show them. Without a surface the grid is shown nowhere and nothing waits.

#include <chrono>
#include <optional>

#include "console/host_ports.hpp"
#include "host/clock.hpp"
#include "host/platform.hpp"

namespace host {

class RunLoop;

class PacedDisplay final : public console::Display {
 public:
  // `surface` may be null; the waits between frames are the loop's, acting on its events.
  PacedDisplay(Surface* surface, RunLoop& loop) : surface_(surface), loop_(loop) {}

  // Throw console::ProgramEnd with the lost terminal's status when the surface is gone.
  void present(const console::ConsoleState& state) override;
  void present_frame(const console::ConsoleState& state) override;

  // Draws the last picture again, whole: what the surface shows is not known any more.
  void repaint();
  // The window has a new size: the last picture again, as much of it as fits.
  void resize();
  void set_synchronized(bool synchronized) {
    if (surface_) surface_->set_synchronized(synchronized);
  }
  void set_terminal_traits(const TerminalTraits& traits) {
    if (surface_) surface_->set_terminal_traits(traits);
  }

  // Shortest time between two frames of an animation: a 60 Hz display.
  static constexpr std::chrono::microseconds frame_interval{16667};

 private:
  Surface* surface_;
  RunLoop& loop_;
  Clock::time_point last_frame_{};
  std::optional<console::ConsoleState> shown_;  // the last picture presented
};

}  // namespace host
