#pragma once
// The notice on the last row of a terminal or console window smaller than the grid, which shows what
// fits of the grid above it: the renderer draws it on a terminal, the Windows console's cells hold
// it in a window.

#include <string>

namespace host {

// The one-line notice of a terminal smaller than the grid, as wide as it may be on that terminal.
std::string size_notice(int rows, int columns);

}  // namespace host
