#pragma once
// The one run loop of every platform. The console asks it for keys, for a pause and for the pace
// of frames; it waits through the platform (host/platform.hpp), and acts on what each wait
// reports: keys are queued, a terminal's bytes go through the key decoder, its answers to the
// start-up questions through the probe, a resize or a continue repaints, a stop gives the terminal
// back and takes it again, and an end from outside ends the run as console::ProgramEnd with its
// exit status, which the console's run hands back after closing the files.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/host_ports.hpp"
#include "host/clock.hpp"
#include "host/paced_display.hpp"
#include "host/platform.hpp"
#include "host/terminal/key_decoder.hpp"
#include "host/terminal/terminal_probe.hpp"

namespace host {

class RunLoop final : public console::KeySource {
 public:
  // Asks the terminal what it can do when the keys come from one; throws console::ProgramEnd when
  // it is gone.
  explicit RunLoop(Platform& platform);

  // The display whose frames this loop paces.
  console::Display& display() { return display_; }

  std::optional<console::Keystroke> wait_key() override;
  std::optional<console::Keystroke> ready_key() override;
  bool key_waiting() override;
  void discard_waiting() override;
  void pause(std::chrono::milliseconds length) override;

  // Lets time pass until `deadline`, acting on the events that come meanwhile.
  void sleep_until(Clock::time_point deadline);
  // Reads the terminal's answers still on their way, briefly, then gives the terminal back.
  void give_back();

 private:
  void act(Happening happening);
  // Feeds a terminal's bytes to the decoder and acts on the answers among them; false when the
  // terminal is gone.
  bool decode(std::string_view bytes);
  bool act_on(const TerminalReply& reply);
  // Draws by what is now known of the terminal, decided from the facts; false when the terminal
  // is gone. `repaint`: the picture shown is drawn again at once by it, where that changed.
  bool follow(const TerminalTraits& traits, bool repaint);
  // Tells the platform what gives the cursor back by these traits, where that changed; false when
  // the terminal is gone.
  bool give_cursor_back_as(const TerminalTraits& traits);
  // Acts on everything that has happened by now; of redirected input only one read, when no key
  // is queued.
  void take_what_is_there();
  std::optional<console::Keystroke> next_key();
  void settle_answers();
  void stop();

  Platform& platform_;
  const Platform::KeyOrigin origin_;
  PacedDisplay display_;
  std::optional<KeyDecoder> decoder_;  // for the keys of a terminal
  TerminalProbe probe_;
  std::optional<TerminalTraits> traits_;  // decided where the platform knows of its terminal
  std::optional<std::pair<std::string, std::string>> cursor_given_back_;  // style, colour: as last told
  bool settling_ = false;  // the end reads the last answers: nothing is drawn
  std::deque<console::Keystroke> queue_;
  std::optional<console::Keystroke> peeked_;
  bool input_ended_ = false;
};

}  // namespace host
