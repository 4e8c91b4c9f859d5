#pragma once
// The key decoder: the bytes a terminal sends, turned into PC keystrokes. It is pure: bytes and the
// passing of time go in, keystrokes come out.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keystroke.hpp"
#include "host/clock.hpp"
#include "host/terminal/key_table.hpp"
#include "host/terminal/terminal_reply.hpp"

namespace host {

class KeyDecoder {
 public:
  struct Options {
    // The terminal's erase character (termios VERASE): it is Backspace.
    std::uint8_t erase_character = 127;
    // How long a lone Escape waits for the rest of a sequence.
    std::chrono::milliseconds escape_wait{25};
    // CSI P is Delete, as st sends it outside the keypad's application mode, rather than F1 as
    // the keyboard protocol and older terminals send it.
    bool delete_is_csi_p = false;
  };

  KeyDecoder();
  explicit KeyDecoder(Options options);

  // Takes bytes that arrived from the terminal at `now`. A sequence held since before `now` whose
  // wait is over is decided first: late bytes do not join it.
  void feed(std::string_view bytes, Clock::time_point now);
  // The next complete keystroke; a partial sequence completes as what it is once its wait is over.
  std::optional<console::Keystroke> next(Clock::time_point now);
  // When a partial sequence is held: the moment at which it is decided without further bytes.
  std::optional<Clock::time_point> deadline() const;
  // The next answer of the terminal to a start-up question, in the order they arrived.
  std::optional<TerminalReply> next_reply();
  // From now on CSI P is Delete (or F1 again): for when the terminal is known only once it answers.
  void set_delete_is_csi_p(bool delete_is_csi_p) { options_.delete_is_csi_p = delete_is_csi_p; }

 private:
  // What is being thrown away of a sequence too long to hold.
  enum class Skip : std::uint8_t { nothing, control_sequence, string, string_or_bell };

  bool holding() const { return !pending_.empty() || skip_ != Skip::nothing; }
  void decide_if_wait_over(Clock::time_point now);
  // Turns the held bytes into keys and replies as far as they go; with `wait_over`, a partial
  // sequence at the end is decided as it stands.
  void decode(bool wait_over);
  // Goes on throwing away a skipped sequence from `position`; false when the bytes ran out first.
  bool skip(std::size_t& position, bool wait_over);
  // A form of a key that a terminal sends in place of the common one, at the start of `bytes`: the
  // key and the form's length.
  std::optional<KeyMatch> other_form(std::string_view bytes) const;

  Options options_;
  KeyTable table_;
  std::string pending_;
  Clock::time_point pending_since_{};  // when the last of the held bytes arrived
  Skip skip_ = Skip::nothing;
  std::deque<console::Keystroke> ready_;
  std::deque<TerminalReply> replies_;
};

}  // namespace host
