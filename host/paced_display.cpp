#include "host/paced_display.hpp"

#include "host/end_run.hpp"

namespace host {

void PacedDisplay::present(const console::ConsoleState& state) {
  if (!surface_) return;
  // The picture before a key is read is often the one shown already (the exit screen's last frame
  // before each look for a key): it has nothing to draw.
  if (!stale_ && shown_ == state) return;
  draw(state);
}

void PacedDisplay::draw(const console::ConsoleState& state) {
  shown_ = state;
  stale_ = false;
  if (!surface_->draw(state)) end_run(lost_terminal_status);
}

void PacedDisplay::present_frame(const console::ConsoleState& state) {
  if (!surface_) return;
  last_frame_ = Clock::now();
  present(state);
}

void PacedDisplay::repaint() {
  if (!surface_) return;
  surface_->forget_contents();
  stale_ = true;
  if (!shown_ || frame_awaited_) return;
  const console::ConsoleState picture = *shown_;
  draw(picture);
}

void PacedDisplay::resize() {
  if (!surface_) return;
  surface_->take_new_size();
  repaint();
}

}  // namespace host
