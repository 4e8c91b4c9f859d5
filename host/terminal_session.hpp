#pragma once
// The run's dealings with its terminal, for a platform that has one (Platform::terminal()): the
// key decoder of its bytes, the probe of its answers to the start-up questions, what it is known
// to do (its traits, decided from what TERM, its entry and its answers say), and the last answers
// read at the end. The run loop hands it the terminal's bytes and asks it for their keys.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/keystroke.hpp"
#include "host/clock.hpp"
#include "host/paced_display.hpp"
#include "host/platform.hpp"
#include "host/terminal/key_decoder.hpp"
#include "host/terminal/terminal_probe.hpp"
#include "host/terminal/terminal_quirks.hpp"

namespace host {

class TerminalSession {
 public:
  // Draws by what is known of the terminal before it is asked anything; asks it what it can do
  // when the keys come from it. Throws console::ProgramEnd when it is gone.
  TerminalSession(Platform& platform, TerminalLink& link, PacedDisplay& display);

  // Feeds the terminal's bytes to the decoder and acts on the answers among them; false when the
  // terminal is gone. Bytes come only where the keys come from the terminal.
  bool decode(std::string_view bytes);
  // The next key the bytes so far make, and when the bytes held back make one without more.
  std::optional<console::Keystroke> next_key();
  std::optional<Clock::time_point> deadline() const;

  // Reads the answers still on their way, briefly, so that they do not reach whoever reads the
  // terminal next; the keys read meanwhile stay queued, and events wait.
  void settle_answers();
  // To be called before a picture that shows the cursor, which sets its style and colour: the
  // first time, the terminal is asked what they are (where it is asked anything), so that the end
  // gives them back as they were. False when the terminal is gone.
  bool before_cursor_shown();

 private:
  bool take_answer(const TerminalReply& reply);
  // The decoder holds a sequence that may begin an answer no longer once none is awaited.
  void follow_awaited_answers();
  // Draws by what is now known of the terminal, decided from the facts; false when the terminal
  // is gone. `repaint`: the picture shown is drawn again at once by it, where that changed.
  bool apply_traits(const TerminalTraits& traits, bool repaint);
  // Tells the terminal link what gives the cursor back by these traits, where that changed; false
  // when the terminal is gone.
  bool give_cursor_back_as(const TerminalTraits& traits);

  Platform& platform_;
  TerminalLink& link_;
  PacedDisplay& display_;
  std::optional<KeyDecoder> decoder_;  // where the keys come from the terminal
  TerminalProbe probe_;
  std::optional<TerminalTraits> traits_;  // decided where the platform knows of its terminal
  std::optional<std::pair<std::string, std::string>> cursor_given_back_;  // style, colour: as last told
  bool bracketed_paste_in_use_ = false;                                   // its undo recorded
  bool settling_ = false;          // the end reads the last answers: nothing is drawn
  bool cursor_round_due_ = false;  // the terminal is asked questions, not yet those of its cursor
};

}  // namespace host
