#pragma once
// The grid on the platform's surface, for every platform: the last picture presented, drawn again
// when the surface forgets it or the window changes its size, and the time of the last frame of an
// animation, which the run loop paces at most once per refresh of a 60 Hz display, as a screen with
// a retrace would show them. Without a surface the grid is shown nowhere and nothing waits.

#include <chrono>
#include <optional>

#include "console/console_state.hpp"
#include "host/clock.hpp"
#include "host/platform.hpp"

namespace host {

class PacedDisplay {
 public:
  // `surface` may be null.
  explicit PacedDisplay(Surface* surface) : surface_(surface) {}

  bool shown_anywhere() const { return surface_ != nullptr; }

  // Draws the picture, only what changed; a picture the surface shows already is not drawn again.
  // Throws console::ProgramEnd with the lost terminal's status when the surface is gone.
  void present(const console::ConsoleState& state);
  // When the next frame of an animation may be shown, and that frame shown.
  Clock::time_point next_frame() const { return last_frame_ + frame_interval; }
  void present_frame(const console::ConsoleState& state);

  // Draws the last picture again, whole: what the surface shows is not known any more.
  void repaint();
  // The window has a new size: the last picture again, as much of it as fits.
  void resize();
  // While a frame is awaited, a repaint only tells the surface: the frame that follows is drawn
  // whole, and the picture it replaces is not drawn just before it.
  void set_frame_awaited(bool awaited) { frame_awaited_ = awaited; }

  void set_synchronized(bool synchronized) {
    if (surface_) surface_->set_synchronized(synchronized);
  }
  void set_terminal_traits(const TerminalTraits& traits) {
    if (!surface_) return;
    surface_->set_terminal_traits(traits);
    stale_ = true;
  }

  // Shortest time between two frames of an animation: a 60 Hz display.
  static constexpr std::chrono::microseconds frame_interval{16667};

 private:
  void draw(const console::ConsoleState& state);

  Surface* surface_;
  Clock::time_point last_frame_{};
  std::optional<console::ConsoleState> shown_;  // the last picture presented
  bool stale_ = false;          // the surface does not show it as it is: the next picture is drawn
  bool frame_awaited_ = false;  // a frame comes next
};

}  // namespace host
