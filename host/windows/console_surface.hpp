#pragma once
// The grid drawn on the Windows console: through the shared renderer's escape sequences where the
// console speaks them, else cell by cell in the console's own cell model (host/windows/legacy_cells).

#include <optional>
#include <vector>

#include "host/platform.hpp"
#include "host/terminal/screen_renderer.hpp"
#include "host/windows/pure/legacy_cells.hpp"
#include "host/windows/windows_console.hpp"

namespace host {

class ConsoleSurface final : public Surface {
 public:
  // Made once the console has been taken over (its cursor hidden).
  explicit ConsoleSurface(WindowsConsole& console);

  bool draw(const console::ConsoleState& state) override;
  void forget_contents() override;
  // The window's size, with the notice of the size it needs when it is too small.
  void take_new_size() override;

 private:
  bool draw_cells(const console::ConsoleState& state);

  WindowsConsole& console_;
  ScreenRenderer renderer_;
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
