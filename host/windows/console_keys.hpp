#pragma once
// The keyboard queue of the Windows console: its input events through the one key translation
// (host/windows/key_events), Ctrl-C and Ctrl-Break from the control handler, and the window's size
// events handed to the display. Nothing waits for the rest of a sequence: the console reports keys
// whole, so Escape is Escape at once.

#include <deque>
#include <functional>

#include "console/host_ports.hpp"
#include "host/windows/break_pairing.hpp"
#include "host/windows/end_watch.hpp"

namespace host {

class ConsoleKeys final : public console::KeySource {
 public:
  // `input` is the console's input buffer (not owned); `on_resize` is called for each window size
  // event.
  ConsoleKeys(HANDLE input, EndWatch& watch, std::function<void()> on_resize);

  std::optional<console::Keystroke> wait_key() override;
  std::optional<console::Keystroke> ready_key() override;
  bool key_waiting() override;
  void discard_waiting() override;
  void pause(std::chrono::milliseconds length) override;

 private:
  // Takes the events the console holds now, and the keys the control handler queued.
  void take_available();

  HANDLE input_;
  EndWatch& watch_;
  std::function<void()> on_resize_;
  std::deque<console::Keystroke> queue_;
  BreakPairing breaks_;
};

}  // namespace host
