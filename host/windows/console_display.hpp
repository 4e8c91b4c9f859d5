#pragma once
// The grid shown on the Windows console, one picture per present: through the shared renderer's
// escape sequences where the console speaks them, else cell by cell in the console's own cell
// model (host/windows/legacy_cells). Frames of an animation are paced to a 60 Hz display.

#include <optional>
#include <vector>

#include "console/host_ports.hpp"
#include "host/clock.hpp"
#include "host/screen_renderer.hpp"
#include "host/windows/end_watch.hpp"
#include "host/windows/legacy_cells.hpp"
#include "host/windows/windows_console.hpp"

namespace host {

class ConsoleDisplay final : public console::Display {
 public:
  // Made once the console has been taken over (its cursor hidden).
  ConsoleDisplay(WindowsConsole& console, EndWatch& watch);

  void present(const console::ConsoleState& state) override;
  void present_frame(const console::ConsoleState& state) override;

  // The window has a new size: the last picture again, as much of it as fits, with the notice of
  // the size it needs when it is too small.
  void resize();

  // Shortest time between two frames of an animation: a 60 Hz display.
  static constexpr std::chrono::microseconds frame_interval{16667};

 private:
  void present_cells(const console::ConsoleState& state);

  WindowsConsole& console_;
  EndWatch& watch_;
  ScreenRenderer renderer_;
  Clock::time_point last_frame_{};
  std::optional<console::ConsoleState> shown_;
  // The cell-by-cell output: what the window shows, and the cursor as last set.
  std::vector<LegacyCell> cells_;
  int rows_ = 0;
  int columns_ = 0;
  std::optional<CONSOLE_CURSOR_INFO> cursor_;
  COORD cursor_at_{-1, -1};
  // The grid last written cell by cell; a picture of the same grid asks the console nothing.
  std::optional<console::ConsoleState> written_;
};

}  // namespace host
