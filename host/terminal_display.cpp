#include "host/terminal_display.hpp"

#include <thread>

namespace host {

TerminalDisplay::TerminalDisplay(Terminal& terminal, RenderOptions options)
    : terminal_(terminal), renderer_(options) {
  const auto [rows, columns] = terminal_.size();
  renderer_.set_terminal_size(rows, columns);
}

void TerminalDisplay::present(const console::ConsoleState& state) {
  const std::string bytes = renderer_.render(state);
  if (!bytes.empty()) terminal_.write_all(bytes);
}

void TerminalDisplay::present_frame(const console::ConsoleState& state) {
  // A frame waits for the display's next refresh, as a screen with a retrace would show it, so the
  // animation runs at the same pace on every machine and costs almost no processor.
  const auto now = Clock::now();
  const auto due = last_frame_ + frame_interval;
  if (now < due) std::this_thread::sleep_until(due);
  last_frame_ = Clock::now();
  present(state);
}

void TerminalDisplay::invalidate() { renderer_.invalidate(); }

}  // namespace host
