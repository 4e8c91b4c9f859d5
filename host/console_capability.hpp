#pragma once
// Whether the console the program would draw on can show its screen at all.

namespace host {

// False where the screen would be drawn on a terminal that cannot place the cursor (TERM=dumb); true
// where it can, and where there is no terminal to draw on (the grid then lives in memory only).
bool console_can_show_screen();

}  // namespace host
