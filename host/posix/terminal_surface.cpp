#include "host/posix/terminal_surface.hpp"

namespace host {

TerminalSurface::TerminalSurface(Terminal& terminal, RenderOptions options)
    : terminal_(terminal), renderer_(options) {
  take_new_size();
  // Taking the terminal over hid its cursor, and nothing has been drawn on it since.
  if (terminal_.taken()) renderer_.assume_cursor_hidden();
}

bool TerminalSurface::draw(const console::ConsoleState& state) {
  const std::string bytes = renderer_.render(state);
  return bytes.empty() || terminal_.write_all(bytes);
}

void TerminalSurface::take_new_size() {
  const auto [rows, columns] = terminal_.size();
  renderer_.set_terminal_size(rows, columns);
}

}  // namespace host
