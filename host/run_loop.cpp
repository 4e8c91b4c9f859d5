#include "host/run_loop.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "host/run_end.hpp"

namespace host {

RunLoop::RunLoop(Platform& platform)
    : platform_(platform), origin_(platform.key_origin()), display_(platform.surface(), *this) {
  // What TERM, its entry and the environment say decides the first picture; the answers may
  // change it later.
  const std::optional<TerminalFacts> facts = platform_.terminal_facts();
  if (facts) probe_ = TerminalProbe(*facts);
  if (origin_ == Platform::KeyOrigin::terminal) {
    KeyDecoder::Options options;
    options.erase_character = platform_.erase_character();
    decoder_.emplace(options);
  }
  if (facts && !follow(decide(*facts), false)) end_run(lost_terminal_status);
  if (origin_ == Platform::KeyOrigin::terminal && (!traits_ || traits_->asks_questions)) {
    // The answers come in among the keys; nothing waits for them. Who the terminal is, whether it
    // shows 24-bit colours where nothing has told yet, and its cursor as it is now are asked only
    // of a terminal whose quirks are decided here.
    const std::string questions =
        traits_ ? TerminalProbe::questions_for(!traits_->truecolor) : std::string(TerminalProbe::questions);
    if (!platform_.send_to_terminal(questions)) end_run(lost_terminal_status);
  } else {
    // Nobody would read the answers, or the terminal would take the questions for something else:
    // it is not asked.
    probe_.give_up();
  }
}

void RunLoop::act(Happening happening) {
  using Kind = Happening::Kind;
  switch (happening.kind) {
    case Kind::nothing:
      break;
    case Kind::terminal_bytes:
      if (!decoder_) break;
      if (!decode(happening.bytes)) end_run(lost_terminal_status);
      break;
    case Kind::stream_bytes:
      for (const char byte : happening.bytes)
        queue_.push_back(console::Keystroke::character(static_cast<std::uint8_t>(byte)));
      break;
    case Kind::keys:
      queue_.insert(queue_.end(), happening.keys.begin(), happening.keys.end());
      break;
    case Kind::input_ended:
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
      if (!platform_.reassert()) end_run(lost_terminal_status);
      display_.repaint();
      break;
    case Kind::end:
      end_run(happening.exit_status);
    case Kind::lost:
      end_run(lost_terminal_status);
  }
}

void RunLoop::stop() {
  // Stopped as by Ctrl-Z: the shell gets its terminal as it gave it; on the return the terminal is
  // taken again and the whole picture drawn, at the size the window has now.
  give_back();
  platform_.stop_process();
  if (!platform_.take_over()) end_run(lost_terminal_status);
  display_.resize();
}

bool RunLoop::decode(std::string_view bytes) {
  decoder_->feed(bytes, Clock::now());
  bool terminal_there = true;
  while (auto reply = decoder_->next_reply()) terminal_there = act_on(*reply) && terminal_there;
  return terminal_there;
}

bool RunLoop::act_on(const TerminalReply& reply) {
  switch (probe_.take(reply)) {
    case TerminalProbe::Finding::keyboard_protocol:
      // From now on Escape and the keys that legacy input cannot tell apart come as key reports.
      return platform_.use_keyboard_protocol();
    case TerminalProbe::Finding::synchronized_output:
      display_.set_synchronized(true);
      return true;
    case TerminalProbe::Finding::identity:
      // Answers read at the end draw nothing: a picture would land after the last one. What gives
      // the cursor back follows them still.
      if (settling_) return give_cursor_back_as(decide(probe_.facts()));
      return follow(decide(probe_.facts()), true);
    case TerminalProbe::Finding::nothing:
      return true;
  }
  return true;
}

bool RunLoop::follow(const TerminalTraits& traits, bool repaint) {
  if (traits_ == traits) return true;
  // What gives the cursor back first, so that no way out leaves the program's cursor to the user.
  if (!give_cursor_back_as(traits)) return false;
  // Only what changes the cells' looks has the picture drawn again; the cursor is set anew by the
  // next picture that shows it.
  const bool drawn_otherwise = !traits_ ||
                               traits_->erase_fills_with_background != traits.erase_fills_with_background ||
                               traits_->insert_fills_with_background != traits.insert_fills_with_background ||
                               traits_->truecolor != traits.truecolor;
  traits_ = traits;
  if (decoder_) decoder_->set_delete_is_csi_p(traits.delete_is_csi_p);
  display_.set_terminal_traits(traits);
  if (repaint && drawn_otherwise) display_.repaint();
  return true;
}

bool RunLoop::give_cursor_back_as(const TerminalTraits& traits) {
  std::pair<std::string, std::string> back{traits.cursor_style_back, traits.cursor_colour_back};
  if (cursor_given_back_ == back) return true;
  cursor_given_back_ = std::move(back);
  return platform_.give_cursor_back_with(cursor_given_back_->first, cursor_given_back_->second);
}

void RunLoop::take_what_is_there() {
  for (;;) {
    Happening happening = platform_.wait(Clock::now(), Listen::input_and_events);
    if (happening.kind == Happening::Kind::nothing) return;
    const bool from_stream = happening.kind == Happening::Kind::stream_bytes;
    act(std::move(happening));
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
  if (decoder_) return decoder_->next(Clock::now());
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
    std::optional<Clock::time_point> deadline;
    if (decoder_) deadline = decoder_->deadline();
    act(platform_.wait(deadline, Listen::input_and_events));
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
    Happening happening = platform_.wait(deadline, Listen::events);
    if (happening.kind == Happening::Kind::nothing && Clock::now() >= deadline) return;
    act(std::move(happening));
  }
}

void RunLoop::settle_answers() {
  if (!decoder_ || !probe_.awaiting_answers() || !platform_.terminal_in_use()) return;
  // The answers still on their way are read, so that they do not reach whoever reads the terminal
  // next; the keys read meanwhile stay queued, and signals wait.
  settling_ = true;
  const auto deadline = Clock::now() + TerminalProbe::end_wait;
  while (probe_.awaiting_answers() && Clock::now() < deadline) {
    Happening happening = platform_.wait(deadline, Listen::input);
    if (happening.kind == Happening::Kind::lost) break;  // nothing is left to read from
    if (happening.kind == Happening::Kind::terminal_bytes && !decode(happening.bytes)) break;
  }
  // Whatever has not come by now is not awaited again, at a later stop or at the end.
  probe_.give_up();
  settling_ = false;
}

void RunLoop::give_back() {
  settle_answers();
  platform_.give_back();
}

}  // namespace host
