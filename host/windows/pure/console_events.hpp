#pragma once
// What each of the console's control events means to the run. Pure, tested on any system; the
// handler that receives them is host/windows/end_watch.

#include <cstdint>

namespace host {

// The control events of SetConsoleCtrlHandler (wincon.h).
namespace console_event {
constexpr std::uint32_t ctrl_c = 0;
constexpr std::uint32_t ctrl_break = 1;
constexpr std::uint32_t close = 2;
constexpr std::uint32_t logoff = 5;
constexpr std::uint32_t shutdown = 6;
}  // namespace console_event

struct ConsoleEventAction {
  enum class Kind : std::uint8_t {
    ctrl_c_key,      // Ctrl-C, the character 3, as a key
    ctrl_break_key,  // Ctrl-Break, as a key
    end_run,         // the run ends in order with `exit_status`, the console given back
    pass_on,         // not ours: the next handler (the system's) decides
  };
  Kind kind = Kind::pass_on;
  int exit_status = 0;
};

// The statuses of the ends from outside, those of the POSIX host for the same events: a closed
// console is a hang-up (128 + SIGHUP), a log-off or a shut-down a termination (128 + SIGTERM).
constexpr int closed_console_status = 129;
constexpr int logoff_status = 143;

// With processed input off, a typed Ctrl-C is a key and no signal; the event comes only from
// GenerateConsoleCtrlEvent, or from wine's console, which sends it for a typed Ctrl-C all the same.
// Either way it is taken as the key, as the program's own key it is. Ctrl-Break is always a signal.
ConsoleEventAction console_event_action(std::uint32_t event);

}  // namespace host
