#pragma once
// The console's control events and the process's crashes, watched for the whole run. The control
// handler runs on a thread of its own that the system starts: it only records what came and wakes
// the platform's wait through an event; the wait reports it to the run loop, which acts on it, as
// the POSIX host does with signals. A closed console or a log-off ends the run in order: the files
// are closed and the console is given back while the handler keeps the system from ending the
// process; only a run that does not come to its end in time is ended by the handler, after the
// emergency restore. A crash gives the console back at once from the unhandled-exception filter,
// from a copy of the undo kept ready, and ends as it would have.

#include <cstdint>
#include <optional>

#include "host/windows/win32.hpp"

namespace host {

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

  // The status of the end from outside that was recorded, if one was.
  std::optional<int> end_status() const;
  // Signalled once an end from outside is recorded, and from then on.
  HANDLE end_event() const;
  // Signalled when the control handler queued a key.
  HANDLE key_event() const;

  // The keys that the control handler took: Ctrl-C and Ctrl-Break, counted since the last call.
  int take_ctrl_c();
  int take_ctrl_break();

  // The copy of the undo that the crash filter gives back; cleared once the console is given back.
  static void publish_restore(const ConsoleRestore& restore);
  static void clear_restore();
};

// Gives the console back from the published copy: safe on any thread, also inside a crash.
void emergency_restore();

// The control handler that EndWatch installs, as the system calls it on a thread of its own; named
// here so that a test program can stand in for the system, which sends a closed console's event
// only to a real console's programs.
BOOL WINAPI console_control_handler(DWORD event);

}  // namespace host
