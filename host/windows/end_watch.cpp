#include "host/windows/end_watch.hpp"

#include <atomic>

#include "host/terminal/cursor_sequences.hpp"
#include "host/terminal/sgr.hpp"
#include "host/windows/console_sequences.hpp"
#include "host/windows/pure/console_events.hpp"

namespace host {

namespace {

// How long the control handler keeps the system from ending the process while the run ends in
// order; the system allows about five seconds for a closed console.
constexpr DWORD orderly_end_wait_ms = 4000;

std::atomic<int> end_status_value{-1};
std::atomic<int> ctrl_c_count{0};
std::atomic<int> ctrl_break_count{0};
// Manual-reset: once an end is asked for, every wait from then on wakes at once.
HANDLE end_requested_event = nullptr;
// Auto-reset: the handler queued a key.
HANDLE key_queued_event = nullptr;

// The published undo. The handler and the filter read it while the program may be publishing a new
// one: `restore_ready` is cleared while a copy is written and set once it is whole.
ConsoleRestore restore_copy{};
std::atomic<bool> restore_ready{false};
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

}  // namespace

BOOL WINAPI console_control_handler(DWORD event) {
  const ConsoleEventAction action = console_event_action(event);
  switch (action.kind) {
    case ConsoleEventAction::Kind::ctrl_c_key:
      ++ctrl_c_count;
      SetEvent(key_queued_event);
      return TRUE;
    case ConsoleEventAction::Kind::ctrl_break_key:
      ++ctrl_break_count;
      SetEvent(key_queued_event);
      return TRUE;
    case ConsoleEventAction::Kind::end_run: {
      int expected = -1;
      end_status_value.compare_exchange_strong(expected, action.exit_status);
      SetEvent(end_requested_event);
      // The process ends when this handler returns; the run's own end finishes first and ends
      // the process with its status, which ends this thread too. A run that does not come to its
      // end in time still leaves the console as it found it.
      Sleep(orderly_end_wait_ms);
      emergency_restore();
      ExitProcess(static_cast<UINT>(end_status_value.load()));
    }
    case ConsoleEventAction::Kind::pass_on:
      break;
  }
  return FALSE;
}

namespace {

LONG WINAPI crash_filter(EXCEPTION_POINTERS* exception) {
  emergency_restore();
  // The crash goes on as it would have: the previous filter, or the system's report and end.
  if (previous_filter) return previous_filter(exception);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void emergency_restore() {
  if (!restore_ready.exchange(false)) return;
  const ConsoleRestore& r = restore_copy;
  if (r.output != INVALID_HANDLE_VALUE) {
    // The colours, the cursor's shape and its visibility as the user had them, while the output
    // still reads the sequences; then the console's own settings.
    if (r.vt)
      write_sequences(r.output, {default_colours, cursor_style(console::CursorShape::user), show_cursor});
    SetConsoleTextAttribute(r.output, r.attributes);
    SetConsoleCursorInfo(r.output, &r.cursor);
    SetConsoleMode(r.output, r.output_mode);
    if (r.output_code_page != 0) SetConsoleOutputCP(r.output_code_page);
  }
  if (r.input != INVALID_HANDLE_VALUE) SetConsoleMode(r.input, r.input_mode);
}

EndWatch::EndWatch() {
  end_status_value = -1;
  ctrl_c_count = 0;
  ctrl_break_count = 0;
  if (!end_requested_event) end_requested_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!key_queued_event) key_queued_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ResetEvent(end_requested_event);
  SetConsoleCtrlHandler(console_control_handler, TRUE);
  previous_filter = SetUnhandledExceptionFilter(crash_filter);
}

EndWatch::~EndWatch() {
  SetUnhandledExceptionFilter(previous_filter);
  SetConsoleCtrlHandler(console_control_handler, FALSE);
}

std::optional<int> EndWatch::end_status() const {
  const int status = end_status_value.load();
  if (status < 0) return std::nullopt;
  return status;
}

HANDLE EndWatch::end_event() const {
  return end_requested_event;
}

HANDLE EndWatch::key_event() const {
  return key_queued_event;
}

int EndWatch::take_ctrl_c() {
  return ctrl_c_count.exchange(0);
}

int EndWatch::take_ctrl_break() {
  return ctrl_break_count.exchange(0);
}

void EndWatch::publish_restore(const ConsoleRestore& restore) {
  restore_ready = false;
  restore_copy = restore;
  restore_ready = true;
}

void EndWatch::clear_restore() {
  restore_ready = false;
}

}  // namespace host
