#include "host/run_loop.hpp"

#include <cstdint>
#include <string_view>
#include <utility>

#include "host/end_run.hpp"

namespace host {

RunLoop::RunLoop(Platform& platform)
    : platform_(platform), origin_(platform.key_origin()), display_(platform.surface()) {
  if (TerminalLink* link = platform_.terminal()) terminal_.emplace(platform_, *link, display_);
}

void RunLoop::present(const console::ConsoleState& state) {
  before_cursor_shown(state);
  display_.present(state);
}

void RunLoop::before_cursor_shown(const console::ConsoleState& state) {
  if (state.cursor_visible && terminal_ && !terminal_->before_cursor_shown()) end_run(lost_terminal_status);
}

void RunLoop::present_frame(const console::ConsoleState& state) {
  if (!display_.shown_anywhere()) return;
  // A frame waits for the display's next refresh, so the animation runs at the same pace on every
  // machine and costs almost no processor. A resize meanwhile has this frame drawn whole at the new
  // size, not the last one just before it.
  struct FrameAwaited {
    PacedDisplay& display;
    explicit FrameAwaited(PacedDisplay& d) : display(d) { display.set_frame_awaited(true); }
    ~FrameAwaited() { display.set_frame_awaited(false); }
  };
  {
    const FrameAwaited awaited(display_);
    sleep_until(display_.next_frame());
  }
  before_cursor_shown(state);
  display_.present_frame(state);
}

void RunLoop::act(WaitResult result) {
  using Kind = WaitResult::Kind;
  switch (result.kind) {
    case Kind::nothing:
      break;
    case Kind::terminal_bytes:
      if (terminal_ && !terminal_->decode(result.bytes)) end_run(lost_terminal_status);
      break;
    case Kind::stream_bytes:
      for (const console::Keystroke key : stream_text_.keys_of(result.bytes)) queue_.push_back(key);
      break;
    case Kind::keys:
      queue_.insert(queue_.end(), result.keys.begin(), result.keys.end());
      break;
    case Kind::input_ended:
      for (const console::Keystroke key : stream_text_.keys_at_end()) queue_.push_back(key);
      input_ended_ = true;
      break;
    case Kind::resized:
      display_.resize();
      break;
    case Kind::suspend:
      stop();
      break;
    case Kind::continued:
      // Whoever had the terminal meanwhile may have changed its modes and its picture.
      if (platform_.terminal() && !platform_.terminal()->reassert()) end_run(lost_terminal_status);
      display_.repaint();
      break;
    case Kind::end:
      end_run(result.exit_status);
    case Kind::lost:
      end_run(lost_terminal_status);
  }
}

void RunLoop::stop() {
  // Stopped as by Ctrl-Z: the shell gets its terminal as it gave it; on the return the terminal is
  // taken again and the whole picture drawn, at the size the window has now.
  give_back();
  if (TerminalLink* link = platform_.terminal()) {
    link->stop_process();
    if (!link->take_over()) end_run(lost_terminal_status);
  }
  display_.resize();
}

void RunLoop::take_what_is_there() {
  for (;;) {
    WaitResult result = platform_.wait(Clock::now(), Listen::input_and_events);
    if (result.kind == WaitResult::Kind::nothing) return;
    const bool from_stream = result.kind == WaitResult::Kind::stream_bytes;
    act(std::move(result));
    // Redirected input is read only as far as it is needed: a file of any length, or one without
    // an end, is never read ahead.
    if (from_stream) return;
  }
}

std::optional<console::Keystroke> RunLoop::next_key() {
  if (!queue_.empty()) {
    const console::Keystroke key = queue_.front();
    queue_.pop_front();
    return key;
  }
  if (terminal_) return terminal_->next_key();
  return std::nullopt;
}

std::optional<console::Keystroke> RunLoop::ready_key() {
  if (peeked_) return std::exchange(peeked_, std::nullopt);
  if (queue_.empty() && !input_ended_) take_what_is_there();
  return next_key();
}

std::optional<console::Keystroke> RunLoop::wait_key() {
  for (;;) {
    if (origin_ == Platform::KeyOrigin::stream) {
      // Redirected input is read when its queued keys are used up, waiting: a pipe whose writer
      // has gone may still hold bytes that only a read, not a look, finds.
      if (peeked_) return std::exchange(peeked_, std::nullopt);
      if (auto key = next_key()) return key;
    } else if (auto key = ready_key()) {
      return key;
    }
    if (input_ended_) return std::nullopt;
    act(platform_.wait(terminal_ ? terminal_->deadline() : std::nullopt, Listen::input_and_events));
  }
}

bool RunLoop::key_waiting() {
  if (!peeked_) peeked_ = ready_key();
  return peeked_.has_value();
}

void RunLoop::discard_waiting() {
  // Redirected input is a script: none of its keys is thrown away.
  if (origin_ == Platform::KeyOrigin::stream) return;
  peeked_.reset();
  while (ready_key()) {
  }
}

void RunLoop::pause(std::chrono::milliseconds length) {
  if (origin_ == Platform::KeyOrigin::stream) return;
  sleep_until(Clock::now() + length);
}

void RunLoop::sleep_until(Clock::time_point deadline) {
  for (;;) {
    WaitResult result = platform_.wait(deadline, Listen::events);
    if (result.kind == WaitResult::Kind::nothing && Clock::now() >= deadline) return;
    act(std::move(result));
  }
}

void RunLoop::give_back() {
  if (terminal_) terminal_->settle_answers();
  platform_.give_back();
}

}  // namespace host
