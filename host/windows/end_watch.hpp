#pragma once
// The console's control events and the process's crashes, watched for the whole run. The control
// handler runs on a thread of its own that the system starts: it only records what came and wakes
// the program's waits through an event; the program acts on it where it waits (for a key, for the
// next frame), as the POSIX host does with signals. A closed console or a log-off ends the run in
// order: the waits throw EndRequested, the files are closed and the console is given back, and the
// handler keeps the system from ending the process meanwhile. A crash gives the console back at
// once from the unhandled-exception filter, from a copy of the undo kept ready, and ends as it
// would have.

#include <cstdint>
#include <optional>

#include "host/clock.hpp"
#include "host/windows/win32.hpp"

namespace host {

// The run ends from outside (the console closed, the user logged off) with this status.
struct EndRequested {
  int exit_status;
};

// What the crash filter and a handler left waiting too long give back: plain values and handles,
// readable from any thread without a lock once published.
struct ConsoleRestore {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  UINT output_code_page = 0;
  CONSOLE_CURSOR_INFO cursor{};
  WORD attributes = 0x07;
  bool vt = false;  // the output speaks VT: the undo sequences are written too
};

class EndWatch {
 public:
  // Installs the control handler and the crash filter for the whole process (one watch at a time).
  EndWatch();
  // Takes both away again.
  ~EndWatch();
  EndWatch(const EndWatch&) = delete;
  EndWatch& operator=(const EndWatch&) = delete;

  // Throws EndRequested once an end from outside was recorded.
  void check_end() const;
  // Waits until `handle` is signalled (true) or `deadline` (false; for ever without one), waking for
  // an end from outside (thrown) and for a key that the control handler queued (false).
  bool wait_for(HANDLE handle, std::optional<Clock::time_point> deadline);
  // Lets time pass until `deadline`, waking only for an end from outside; with a high-resolution
  // timer where the system has one, so that a frame waits its 16.7 ms and not the next tick.
  void sleep_until(Clock::time_point deadline);

  // The keys that the control handler took: Ctrl-C and Ctrl-Break, counted since the last call.
  int take_ctrl_c();
  int take_ctrl_break();

  // The copy of the undo that the crash filter gives back; cleared once the console is given back.
  static void publish_restore(const ConsoleRestore& restore);
  static void clear_restore();

 private:
  HANDLE timer_ = nullptr;
};

// Gives the console back from the published copy: safe on any thread, also inside a crash.
void emergency_restore();

// The control handler that EndWatch installs, as the system calls it on a thread of its own; named
// here so that a test program can stand in for the system, which sends a closed console's event
// only to a real console's programs.
BOOL WINAPI console_control_handler(DWORD event);

}  // namespace host
