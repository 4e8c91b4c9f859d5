#pragma once
// The keyboard of the page: the key presses and pastes the page queues, as PC keystrokes. A key
// press is the keystroke at once (Escape too: no sequence has to be told from it).

#include <deque>

#include "console/host_ports.hpp"

namespace host {

class PageKeys final : public console::KeySource {
 public:
  std::optional<console::Keystroke> wait_key() override;
  std::optional<console::Keystroke> ready_key() override;
  bool key_waiting() override;
  void discard_waiting() override;
  void pause(std::chrono::milliseconds length) override;

 private:
  // Takes the page's waiting events into the queue until a keystroke is there or none is left.
  void take_waiting();

  std::deque<console::Keystroke> queue_;  // keystrokes of a paste not yet taken
};

}  // namespace host
