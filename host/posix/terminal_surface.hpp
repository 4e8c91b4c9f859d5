#pragma once
// The grid drawn on a terminal: the shared renderer's bytes, one write per picture.

#include "host/platform.hpp"
#include "host/posix/terminal.hpp"
#include "host/terminal/screen_renderer.hpp"

namespace host {

class TerminalSurface final : public Surface {
 public:
  // Made when the terminal has just been taken over (its cursor hidden), or before it is.
  TerminalSurface(Terminal& terminal, RenderOptions options);

  bool draw(const console::ConsoleState& state) override;
  void forget_contents() override { renderer_.invalidate(); }
  void take_new_size() override;
  void set_synchronized(bool synchronized) override { renderer_.set_synchronized(synchronized); }
  void set_terminal_traits(const TerminalTraits& traits) override { renderer_.set_terminal_traits(traits); }

 private:
  Terminal& terminal_;
  ScreenRenderer renderer_;
};

}  // namespace host
