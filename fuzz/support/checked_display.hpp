#pragma once
// A display that checks every picture it is given: the print position and a shown cursor always
// stand inside the grid.

#include "console/host_ports.hpp"

namespace fuzzing {

class CheckedDisplay final : public console::Display {
 public:
  void present(const console::ConsoleState& state) override;
  void present_frame(const console::ConsoleState& state) override;

  int pictures = 0;
  int frames = 0;
};

// Aborts with a finding when the state's print position (row 1 to 25, column 1 to 81) or its shown
// cursor (row 1 to 25, column 1 to 80) lies outside the grid.
void check_positions(const console::ConsoleState& state);

}  // namespace fuzzing
