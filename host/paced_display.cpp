#include "host/paced_display.hpp"

#include "host/run_end.hpp"
#include "host/run_loop.hpp"

namespace host {

void PacedDisplay::present(const console::ConsoleState& state) {
  if (!surface_) return;
  shown_ = state;
  if (!surface_->draw(state)) end_run(lost_terminal_status);
}

void PacedDisplay::present_frame(const console::ConsoleState& state) {
  if (!surface_) return;
  // A frame waits for the display's next refresh, so the animation runs at the same pace on every
  // machine and costs almost no processor.
  loop_.sleep_until(last_frame_ + frame_interval);
  last_frame_ = Clock::now();
  present(state);
}

void PacedDisplay::repaint() {
  if (!surface_) return;
  surface_->forget_contents();
  if (!shown_) return;
  const console::ConsoleState picture = *shown_;
  present(picture);
}

void PacedDisplay::resize() {
  if (!surface_) return;
  surface_->take_new_size();
  repaint();
}

}  // namespace host
