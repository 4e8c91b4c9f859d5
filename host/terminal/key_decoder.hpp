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
    // How long a sequence that may begin one of the terminal's answers waits for the rest of it
    // while answers are awaited. A terminal writes each answer at once; what cuts it in two is the
    // way to the program, and a remote link that loses a piece sends it again after its
    // retransmission timeout: at least 200 ms on Linux, 1 s by RFC 6298 before the link has
    // measured its round trip. A second covers one such resend. It costs only the wait of an
    // Escape (or Alt with [, P or ]) typed before the answers are in, seldom more than the first
    // round trip.
    std::chrono::milliseconds answer_wait{1000};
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
  // The terminal's answers are awaited from bytes that arrive before `until` (std::nullopt: no
  // longer): a sequence that begins as an answer begins (CSI ?, CSI >, DCS, OSC, or the Escape or
  // CSI before them) is held for the answer's wait, so that an answer cut in two is never keys.
  void await_answers_until(std::optional<Clock::time_point> until) { answers_until_ = until; }
  // From now on the terminal marks what is pasted (bracketed paste, CSI 200 ~ ... CSI 201 ~), or
  // no longer: between the marks the text's characters are typed, a line break is Enter (CR LF
  // one) and every other control is dropped, so that a paste never acts as Escape or a break. A
  // paste ends only at its end mark: nothing in it waits for time.
  void set_bracketed_paste(bool bracketed_paste) { bracketed_paste_ = bracketed_paste; }
  // From now on CSI P is Delete (or F1 again): for when the terminal is known only once it answers.
  void set_delete_is_csi_p(bool delete_is_csi_p) { options_.delete_is_csi_p = delete_is_csi_p; }

 private:
  // What is being thrown away of a sequence too long to hold.
  enum class Skip : std::uint8_t { nothing, control_sequence, string, string_or_bell };

  bool holding() const { return !pending_.empty() || skip_ != Skip::nothing; }
  // Whether what is held waits as the start of an answer would.
  bool held_as_answer() const;
  void decide_if_wait_over(Clock::time_point now);
  // Turns the held bytes into keys and replies as far as they go; with `wait_over`, a partial
  // sequence at the end is decided as it stands.
  void decode(bool wait_over);
  // Goes on throwing away a skipped sequence from `position`; false when the bytes ran out first.
  bool skip(std::size_t& position, bool wait_over);
  // Types the pasted text from `position` as far as it goes, up to and with the paste's end mark;
  // false when it needs more bytes to go on (a character or the end mark cut short).
  bool take_pasted(std::size_t& position);
  // A form of a key that a terminal sends in place of the common one, at the start of `bytes`: the
  // key and the form's length.
  std::optional<KeyMatch> other_form(std::string_view bytes) const;

  Options options_;
  KeyTable table_;
  std::string pending_;
  Clock::time_point pending_since_{};  // when the last of the held bytes arrived
  Skip skip_ = Skip::nothing;
  std::optional<Clock::time_point> answers_until_;
  bool bracketed_paste_ = false;
  bool in_paste_ = false;
  bool paste_after_cr_ = false;  // a line feed right after is the same line break
  std::deque<console::Keystroke> ready_;
  std::deque<TerminalReply> replies_;
};

}  // namespace host
