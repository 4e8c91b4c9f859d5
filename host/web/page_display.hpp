#pragma once
// The grid shown in the page's terminal widget: the shared renderer's bytes, one write per picture,
// and the frames of an animation at the pace of the browser's animation frames.

#include "console/host_ports.hpp"
#include "host/clock.hpp"
#include "host/screen_renderer.hpp"

namespace host {

class PageDisplay final : public console::Display {
 public:
  PageDisplay();
  void present(const console::ConsoleState& state) override;
  void present_frame(const console::ConsoleState& state) override;

  // Shortest time between two frames: one refresh of a 60 Hz display. A faster display's frames
  // come closer, and every other one is let pass; a little under the interval counts, as the
  // browser's frames jitter around it.
  static constexpr std::chrono::microseconds frame_interval{16667};
  static constexpr std::chrono::microseconds frame_jitter{2000};

 private:
  ScreenRenderer renderer_;
  Clock::time_point last_frame_{};
};

}  // namespace host
