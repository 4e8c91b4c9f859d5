#include "host/posix/terminal_display.hpp"

#include "host/posix/signals.hpp"

namespace host {

TerminalDisplay::TerminalDisplay(Terminal& terminal, RenderOptions options, SignalWatch& signals)
    : terminal_(terminal), signals_(signals), renderer_(options) {
  const auto [rows, columns] = terminal_.size();
  renderer_.set_terminal_size(rows, columns);
  // Taking the terminal over hid its cursor, and nothing has been drawn on it since.
  if (terminal_.taken()) renderer_.assume_cursor_hidden();
}

void TerminalDisplay::present(const console::ConsoleState& state) {
  shown_ = state;
  const std::string bytes = renderer_.render(state);
  if (!bytes.empty()) terminal_.write_all(bytes);
}

void TerminalDisplay::present_frame(const console::ConsoleState& state) {
  // A frame waits for the display's next refresh, as a screen with a retrace would show it, so the
  // animation runs at the same pace on every machine and costs almost no processor.
  signals_.sleep_until(last_frame_ + frame_interval);
  last_frame_ = Clock::now();
  present(state);
}

void TerminalDisplay::repaint() {
  renderer_.invalidate();
  if (!shown_) return;
  const console::ConsoleState picture = *shown_;
  present(picture);
}

void TerminalDisplay::resize(int rows, int columns) {
  renderer_.set_terminal_size(rows, columns);
  repaint();
}

}  // namespace host
