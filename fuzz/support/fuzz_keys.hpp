#pragma once
// The key queue of one fuzz run of the editor: keystrokes given in advance, after which the input
// ends. Redirected input ends as standard input does (a wait finds no key); on the console the
// queue cannot run dry that way, since the exit screen only polls, so a few polls that find nothing
// in a row end the input as well.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "console/host_ports.hpp"
#include "console/keystroke.hpp"

namespace fuzzing {

class FuzzKeys final : public console::KeySource {
 public:
  // `typed_ahead`: the keys count as typed ahead, so the closing prompt's emptying drops them.
  FuzzKeys(std::vector<console::Keystroke> keys, bool typed_ahead);

  std::optional<console::Keystroke> wait_key() override;
  // Throws console::InputEnded after `empty_polls_allowed` polls in a row have found nothing.
  std::optional<console::Keystroke> ready_key() override;
  bool key_waiting() override { return !queue_.empty(); }
  void discard_waiting() override;
  void pause(std::chrono::milliseconds) override {}

  // Enough for the exit screen to empty the queue and run one cycle of its animation.
  static constexpr int empty_polls_allowed = 2;

 private:
  std::optional<console::Keystroke> take();

  std::deque<console::Keystroke> queue_;
  bool typed_ahead_;
  int empty_polls_ = 0;
};

// Redirected standard input: every byte is the character keystroke of its code, 0 included.
std::vector<console::Keystroke> redirected_keystrokes(std::span<const std::uint8_t> bytes);

// Console keystrokes: a byte 1 to 255 is that character; a byte 0 and the byte behind it are an
// extended key of the delivered table, Ctrl-Break or a key that is not delivered.
std::vector<console::Keystroke> console_keystrokes(std::span<const std::uint8_t> bytes);

}  // namespace fuzzing
