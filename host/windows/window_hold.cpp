#include "host/window_hold.hpp"

#include "host/error_output.hpp"
#include "host/windows/key_record.hpp"
#include "host/windows/pure/console_ownership.hpp"
#include "host/windows/pure/key_events.hpp"
#include "host/windows/win32.hpp"
#include "host/windows/wine.hpp"

namespace host {

namespace {

// A key as the editor takes one: a modifier or lock key alone, or a key's release, is none, so that
// Alt-Tab away from the window does not close it.
bool is_a_key(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) return false;
  return pc_keystroke(key_event_of(record.Event.KeyEvent)).has_value();
}

}  // namespace

void hold_window_for_message() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD input_mode = 0;
  DWORD processes[2];
  ConsoleOwnership ownership;
  ownership.processes = GetConsoleProcessList(processes, 2);
  ownership.input_is_console = is_console(input, &input_mode);
  ownership.error_is_console = is_console(GetStdHandle(STD_ERROR_HANDLE));
  ownership.wine = running_on_wine();
  if (!window_closes_with_program(ownership)) return;

  write_standard_error("Press a key to close this window.");
  // Keys pressed before the message do not count; Ctrl-C is a key here, not the end of the process.
  FlushConsoleInputBuffer(input);
  SetConsoleMode(input, input_mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                         ENABLE_ECHO_INPUT));
  INPUT_RECORD record{};
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read) && read == 1 && !is_a_key(record)) {
  }
  SetConsoleMode(input, input_mode);
}

}  // namespace host
