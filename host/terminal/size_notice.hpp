#pragma once
// The notice on the last row of a terminal or console window smaller than the grid, which shows what
// fits of the grid above it: the renderer draws it on a terminal, the Windows console's cells hold
// it in a window.

#include <string>

namespace host {

// The one-line notice of a terminal smaller than the grid, no wider than the terminal: the longest
// of its forms that fits, from "zorbl-edit needs a terminal of 80x25; this one is 49x20" through
// "needs 80x25, has 49x20" (the window's size kept as long as it fits) down to "80x25", and below 5
// columns what fits of that.
std::string size_notice(int rows, int columns);

}  // namespace host
