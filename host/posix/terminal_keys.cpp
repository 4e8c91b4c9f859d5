/*
 * Turns the terminal's bytes into keystrokes. feed() gives them to the decoder with their time of
 * arrival and at once hands on the replies found. A key that key_waiting() has looked at is held
 * in peeked_, which ready_key() empties before it reads further.
 */
#include "host/posix/terminal_keys.hpp"

#include "host/posix/signals.hpp"

namespace host {

TerminalKeys::TerminalKeys(Terminal& terminal, KeyDecoder::Options options, SignalWatch& signals)
    : terminal_(terminal), signals_(signals), decoder_(options) {}

void TerminalKeys::feed(std::string_view bytes) {
  decoder_.feed(bytes, Clock::now());
  pass_replies();
}

void TerminalKeys::take_available(std::optional<std::chrono::milliseconds> timeout) {
  const std::string bytes = terminal_.read_some(timeout);
  if (!bytes.empty()) feed(bytes);
}

void TerminalKeys::pass_replies() {
  while (auto reply = decoder_.next_reply()) {
    if (reply_handler_) reply_handler_(*reply);
  }
}

void TerminalKeys::read_replies_until(const std::function<bool()>& done, std::chrono::milliseconds longest) {
  const auto deadline = Clock::now() + longest;
  while (!done()) {
    const std::chrono::milliseconds left = milliseconds_until(deadline);
    if (left.count() == 0) return;
    const std::string bytes = terminal_.read_quietly(left);
    if (!bytes.empty()) feed(bytes);
  }
}

std::optional<console::Keystroke> TerminalKeys::ready_key() {
  if (peeked_) {
    auto key = peeked_;
    peeked_.reset();
    return key;
  }
  while (terminal_.readable_now()) take_available(std::chrono::milliseconds{0});
  // Asked even when nothing was read, since a partial sequence may have run out of time.
  return decoder_.next(Clock::now());
}

std::optional<console::Keystroke> TerminalKeys::wait_key() {
  for (;;) {
    if (auto key = ready_key()) return key;
    std::optional<std::chrono::milliseconds> timeout;
    // The read must end by the decoder's deadline, or a partial sequence would wait for another
    // byte; without a deadline the timeout stays empty.
    if (auto deadline = decoder_.deadline()) timeout = milliseconds_until(*deadline);
    take_available(timeout);
  }
}

bool TerminalKeys::key_waiting() {
  // A key already held is kept, so asking twice loses none.
  if (!peeked_) peeked_ = ready_key();
  return peeked_.has_value();
}

void TerminalKeys::discard_waiting() {
  peeked_.reset();
  while (ready_key()) {
  }
}

void TerminalKeys::pause(std::chrono::milliseconds length) {
  signals_.sleep_until(Clock::now() + length);
}

}  // namespace host
