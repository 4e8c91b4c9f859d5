#pragma once
// The Windows program's exit screen under wine, on a pseudo-terminal of 80x25 as the other rows run:
// what the program, wineserver and wine's console (conhost.exe, which draws the console's cells on
// the terminal) spend of the processor, and the bytes that reach the terminal, over a window of the
// animation. Wine stands in for Windows here: its console turns the program's cells into escape
// sequences, so the bytes are the console's, and they follow what the program hands it.

#include <string>

namespace bench {

struct WindowsSetup {
  std::string wine;         // wine64
  std::string prefix_tool;  // the test support's wine-prefix script: a prefix of the run's own
  std::string exe;          // zorbl-edit.exe
  std::string sample_cfg;
  std::string work_root;
};

struct WindowsFigures {
  bool measured = false;
  std::string note;  // why not, or what was seen
  double window_s = 0;
  // Of one core, over the window.
  double program_percent = 0;
  double wineserver_percent = 0;
  double console_percent = 0;
  double bytes_per_second = 0;  // to the terminal
};

WindowsFigures measure_windows_exit_screen(const WindowsSetup& setup, double window_s);

}  // namespace bench
