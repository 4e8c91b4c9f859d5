#pragma once
// The keyboard queue of a terminal: its bytes through the key decoder.

#include <functional>

#include "console/host_ports.hpp"
#include "host/key_decoder.hpp"
#include "host/posix/terminal.hpp"

namespace host {

class SignalWatch;

class TerminalKeys final : public console::KeySource {
 public:
  // The waits act on the signals of `signals` (the terminal's reads do so too).
  TerminalKeys(Terminal& terminal, KeyDecoder::Options options, SignalWatch& signals);

  std::optional<console::Keystroke> wait_key() override;
  std::optional<console::Keystroke> ready_key() override;
  bool key_waiting() override;
  void discard_waiting() override;
  void pause(std::chrono::milliseconds length) override;

  // Bytes that arrived while the terminal was being asked something; they are keys.
  void feed(std::string_view bytes);

  // Where the terminal's answers to the start-up questions go, each as soon as it is read; they
  // are never keys.
  using ReplyHandler = std::function<void(const TerminalReply&)>;
  void set_reply_handler(ReplyHandler handler) { reply_handler_ = std::move(handler); }
  // Reads on, for at most `longest`, until `done` holds, letting signals wait; for answers that may
  // still be on their way at the end. The keys read meanwhile stay queued.
  void read_replies_until(const std::function<bool()>& done, std::chrono::milliseconds longest);

 private:
  // Reads what the terminal has now, and any partial sequence whose wait is over.
  void take_available(std::optional<std::chrono::milliseconds> timeout);
  // Hands the answers the decoder has found to the handler.
  void pass_replies();

  Terminal& terminal_;
  SignalWatch& signals_;
  KeyDecoder decoder_;
  std::optional<console::Keystroke> peeked_;
  ReplyHandler reply_handler_;
};

}  // namespace host
