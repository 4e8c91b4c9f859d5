#pragma once
// Whether the program's console window closes with the program: the console was made for it (as
// Explorer makes one for a program it starts) rather than shared with the shell it was started from.
// Pure, tested on any system.

namespace host {

struct ConsoleOwnership {
  // The processes attached to the console (GetConsoleProcessList): 1 when it was made for this one;
  // a shell's console also counts the shell.
  unsigned processes = 0;
  bool input_is_console = false;  // a key can be read from it
  bool error_is_console = false;  // the message was written on it
  // The console has a window that is shown. A program started with CREATE_NO_WINDOW (by the Task
  // Scheduler, a launcher, Python's subprocess with that flag) is alone on a console that nobody
  // sees, and one started hidden has a window nobody sees: no one could press the key.
  bool window_visible = false;
  // Under wine a console program started from a Unix terminal is alone on its console too, but that
  // console is the terminal, which stays.
  bool wine = false;
};

// Whether a message written before the end needs a key to wait for, or the window would take it
// away: only in a console of the program's own, in a window that is shown, where the message shows
// and a key can be read.
bool window_closes_with_program(const ConsoleOwnership& ownership);

}  // namespace host
