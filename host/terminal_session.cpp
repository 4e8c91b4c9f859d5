#include "host/terminal_session.hpp"

#include "host/end_run.hpp"

namespace host {

TerminalSession::TerminalSession(Platform& platform, TerminalLink& link, PacedDisplay& display)
    : platform_(platform), link_(link), display_(display) {
  const bool keys_from_terminal = platform_.key_origin() == Platform::KeyOrigin::terminal;
  // What TERM, its entry and the environment say decides the first picture; the answers may
  // change it later.
  const std::optional<TerminalFacts> facts = link_.terminal_facts();
  if (facts) probe_ = TerminalProbe(*facts);
  if (keys_from_terminal) {
    KeyDecoder::Options options;
    options.erase_character = link_.erase_character();
    decoder_.emplace(options);
  }
  if (facts && !apply_traits(decide(*facts), false)) end_run(lost_terminal_status);
  if (keys_from_terminal && (!traits_ || traits_->asks_questions)) {
    // The answers come in among the keys; nothing waits for them. Who the terminal is, whether it
    // shows 24-bit colours where nothing has told yet, and (before the cursor first changes) its
    // cursor are asked only of a terminal whose quirks are decided here.
    const std::string questions =
        traits_ ? TerminalProbe::questions_for(!traits_->truecolor) : std::string(TerminalProbe::questions);
    if (!link_.send_to_terminal(questions)) end_run(lost_terminal_status);
    decoder_->await_answers_until(Clock::now() + TerminalProbe::answers_due);
    cursor_round_due_ = traits_.has_value();
  } else {
    // Nobody would read the answers, or the terminal would take the questions for something else:
    // it is not asked.
    probe_.give_up();
  }
}

bool TerminalSession::decode(std::string_view bytes) {
  if (!decoder_) return true;
  decoder_->feed(bytes, Clock::now());
  bool terminal_there = true;
  while (auto reply = decoder_->next_reply()) terminal_there = take_answer(*reply) && terminal_there;
  follow_awaited_answers();
  return terminal_there;
}

void TerminalSession::follow_awaited_answers() {
  if (decoder_ && !probe_.awaiting_answers()) decoder_->await_answers_until(std::nullopt);
}

std::optional<console::Keystroke> TerminalSession::next_key() {
  if (!decoder_) return std::nullopt;
  return decoder_->next(Clock::now());
}

std::optional<Clock::time_point> TerminalSession::deadline() const {
  if (!decoder_) return std::nullopt;
  return decoder_->deadline();
}

bool TerminalSession::take_answer(const TerminalReply& reply) {
  switch (probe_.take(reply)) {
    case TerminalProbe::Finding::keyboard_protocol:
      // From now on Escape and the keys that legacy input cannot tell apart come as key reports.
      return link_.use_keyboard_protocol();
    case TerminalProbe::Finding::synchronized_output:
      display_.set_synchronized(true);
      return true;
    case TerminalProbe::Finding::identity:
      // Answers read at the end draw nothing: a picture would land after the last one. What gives
      // the cursor back follows them still.
      if (settling_) return give_cursor_back_as(decide(probe_.facts()));
      return apply_traits(decide(probe_.facts()), true);
    case TerminalProbe::Finding::nothing:
      return true;
  }
  return true;
}

bool TerminalSession::apply_traits(const TerminalTraits& traits, bool repaint) {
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
  if (traits.bracketed_paste && decoder_ && !bracketed_paste_in_use_) {
    // Pastes are marked only where the terminal's keys are read; its undo goes first.
    if (!link_.use_bracketed_paste()) return false;
    bracketed_paste_in_use_ = true;
    decoder_->set_bracketed_paste(true);
  }
  if (decoder_) decoder_->set_delete_is_csi_p(traits.delete_is_csi_p);
  display_.set_terminal_traits(traits);
  if (repaint && drawn_otherwise) display_.repaint();
  return true;
}

bool TerminalSession::give_cursor_back_as(const TerminalTraits& traits) {
  std::pair<std::string, std::string> back{traits.cursor_style_back, traits.cursor_colour_back};
  if (cursor_given_back_ == back) return true;
  cursor_given_back_ = std::move(back);
  return link_.give_cursor_back_with(cursor_given_back_->first, cursor_given_back_->second);
}

bool TerminalSession::before_cursor_shown() {
  if (!cursor_round_due_) return true;
  cursor_round_due_ = false;
  if (!decoder_ || !traits_ || !traits_->asks_questions) return true;
  // In front of the picture that changes the cursor: the terminal answers with the cursor as it
  // was, whenever the answers come.
  if (!link_.send_to_terminal(TerminalProbe::cursor_round)) return false;
  probe_.cursor_round_asked();
  decoder_->await_answers_until(Clock::now() + TerminalProbe::answers_due);
  return true;
}

void TerminalSession::settle_answers() {
  if (!decoder_ || !probe_.awaiting_answers() || !link_.terminal_in_use()) return;
  settling_ = true;
  const auto deadline = Clock::now() + TerminalProbe::end_wait;
  while (probe_.awaiting_answers() && Clock::now() < deadline) {
    WaitResult result = platform_.wait(deadline, Listen::terminal_answers);
    if (result.kind == WaitResult::Kind::lost) break;  // nothing is left to read from
    if (result.kind == WaitResult::Kind::terminal_bytes && !decode(result.bytes)) break;
  }
  // Whatever has not come by now is not awaited again, at a later stop or at the end.
  probe_.give_up();
  follow_awaited_answers();
  settling_ = false;
}

}  // namespace host
