#pragma once
// A message that ends the program before its screen (a fault in the command line, a directory that
// cannot be entered) must be readable. A program started from Explorer by a double-click, or by a
// file dropped onto it, gets a console window of its own, which closes the moment the program ends;
// there the message waits for a key. A terminal or a shell's console stays, and nothing waits.

namespace host {

// Waits for a key where the program's console window closes with it, after saying so on standard
// error; returns at once everywhere else.
void hold_window_for_message();

}  // namespace host
