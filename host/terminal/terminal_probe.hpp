#pragma once
// The questions put to the terminal at start, and what its answers show: whether it speaks the
// progressive keyboard protocol, whether it draws synchronised output (private mode 2026), who it
// is and whether it shows 24-bit colours (the facts that the terminal's quirks are decided from),
// and its cursor's style and colour, which it gets back at the end.
//
// Nothing waits for the answers while the program runs: they come in among the keys, the key
// decoder keeps them apart, and each is taken here as it comes. The primary device attributes
// request goes last because every terminal answers it, and answers in order: what has not come
// before its answer is not coming. Only the end waits, briefly, for answers still on their way, so
// that none of them reaches the shell as typed bytes.
//
// The questions of the cursor are a round of their own, asked just before the first picture that
// changes the cursor (a number typed, or the end's picture): a terminal takes what it is sent in
// order, so it answers with the cursor as it was, and a run that never changes the cursor asks
// nothing of it. Its own bound ends it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/terminal/terminal_quirks.hpp"
#include "host/terminal/terminal_reply.hpp"

namespace host {

class TerminalProbe {
 public:
  // Who the terminal is: XTVERSION and the secondary device attributes. Sent before `questions`,
  // in the same write.
  static constexpr std::string_view identity_questions = "\x1b[>q\x1b[>c";
  // Whether it shows 24-bit colours: DECRQSS on the SGR after a direct colour is set (a terminal
  // that shows direct colours gives it back). Asked where nothing has told yet. The colour needs
  // no taking back of its own: the first picture sets every attribute anew (SGR 0 and its pen)
  // before it draws a cell, and every end puts the terminal's own colours back. XTGETTCAP on RGB and Tc is
  // understood when answered, but not asked: none of the terminals recorded answers it but to say it does not
  // know, and it would cost each start 22 bytes.
  static constexpr std::string_view colour_question = "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\";
  // The cursor's style (DECRQSS on DECSCUSR) and colour (OSC 12), asked before anything changes
  // them, so that the end gives them back as they were; then the primary device attributes as the
  // round's bound.
  static constexpr std::string_view cursor_questions = "\x1bP$q q\x1b\\\x1b]12;?\x1b\\";
  static constexpr std::string_view cursor_round = "\x1bP$q q\x1b\\\x1b]12;?\x1b\\\x1b[c";
  // The keyboard protocol's flags, the state of mode 2026 (DECRQM), then the primary device
  // attributes as the bound; sent in one write.
  static constexpr std::string_view questions = "\x1b[?u\x1b[?2026$p\x1b[c";
  // What is sent at start to a terminal that may be asked: the identity questions, the colour
  // question where the colours are not known yet, then `questions`.
  static std::string questions_for(bool ask_colour);
  // The keyboard protocol, flag 1 (disambiguate escape codes): pushed on the terminal's stack of
  // keyboard modes, and popped again at the end.
  static constexpr std::string_view keyboard_protocol_on = "\x1b[>1u";
  static constexpr std::string_view keyboard_protocol_off = "\x1b[<u";
  // The same flags set on the entry that is already pushed, for when the terminal may still have it
  // (the program was stopped from outside and continued): a second push would outlive the pop.
  static constexpr std::string_view keyboard_protocol_again = "\x1b[=1u";
  // How long after the questions their answers may still be on their way, cut in pieces: a few
  // round trips of the slowest remote link (a satellite's is some 600 ms) with a resend. A terminal
  // that has not answered by then is taken for one that does not, and the key decoder no longer
  // holds the start of an answer for it (an Escape would wait for nothing).
  static constexpr std::chrono::seconds answers_due{5};
  // How long the end waits for answers that have not come yet.
  static constexpr std::chrono::milliseconds end_wait{100};

  TerminalProbe() = default;
  // With what is known of the terminal before it answers (TERM, its entry, the environment).
  explicit TerminalProbe(TerminalFacts facts) : facts_(std::move(facts)) {}

  // What an answer shows that the program has not acted on yet. `identity`: the facts have grown;
  // what the terminal does is decided again from facts().
  enum class Finding : std::uint8_t { nothing, keyboard_protocol, synchronized_output, identity };

  // Takes one of the terminal's answers, in the order they came. An answer after the bound of the
  // last round asked is taken as no answer to these questions.
  Finding take(const TerminalReply& reply);
  // Whether the answer that ends a round asked is still to come.
  bool awaiting_answers() const { return rounds_awaited_ > 0; }
  // Stops waiting: the terminal does not answer, or the answers are not wanted any more.
  void give_up() { rounds_awaited_ = 0; }
  // The cursor's round was sent: its answers and its bound are awaited, after those of any round
  // before it.
  void cursor_round_asked() { ++rounds_awaited_; }
  // What is known of the terminal, its answers so far included.
  const TerminalFacts& facts() const { return facts_; }

 private:
  // Adds what an answer says of who the terminal is, or of its cursor, to the facts; whether they
  // grew.
  bool take_identity(const TerminalReply& reply);

  TerminalFacts facts_;
  std::size_t rounds_awaited_ = 1;  // the start's, then the cursor's: one bound each
  bool keyboard_protocol_ = false;
  bool synchronized_output_ = false;
};

}  // namespace host
