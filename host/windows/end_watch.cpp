#include "host/windows/end_watch.hpp"

#include <algorithm>
#include <atomic>

#include "host/cursor_sequences.hpp"
#include "host/sgr.hpp"
#include "host/windows/console_events.hpp"
#include "host/windows/console_sequences.hpp"

namespace host {

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, Windows 10 1803 and later; older systems refuse the flag
// and the waits fall back to the system's tick.
constexpr DWORD high_resolution_timer = 0x00000002;

// How long the control handler keeps the system from ending the process while the run ends in
// order; the system allows about five seconds for a closed console.
constexpr DWORD orderly_end_wait_ms = 4000;

std::atomic<int> end_status{-1};
std::atomic<int> ctrl_c_count{0};
std::atomic<int> ctrl_break_count{0};
// Manual-reset: once an end is asked for, every wait from then on wakes at once.
HANDLE end_event = nullptr;
// Auto-reset: the handler queued a key.
HANDLE key_event = nullptr;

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
      SetEvent(key_event);
      return TRUE;
    case ConsoleEventAction::Kind::ctrl_break_key:
      ++ctrl_break_count;
      SetEvent(key_event);
      return TRUE;
    case ConsoleEventAction::Kind::end_run: {
      int expected = -1;
      end_status.compare_exchange_strong(expected, action.exit_status);
      SetEvent(end_event);
      // The process ends when this handler returns; the run's own end finishes first and ends
      // the process with its status, which ends this thread too. A run that does not come to its
      // end in time still leaves the console as it found it.
      Sleep(orderly_end_wait_ms);
      emergency_restore();
      ExitProcess(static_cast<UINT>(end_status.load()));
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
  end_status = -1;
  ctrl_c_count = 0;
  ctrl_break_count = 0;
  if (!end_event) end_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!key_event) key_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ResetEvent(end_event);
  SetConsoleCtrlHandler(console_control_handler, TRUE);
  previous_filter = SetUnhandledExceptionFilter(crash_filter);
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, high_resolution_timer, TIMER_ALL_ACCESS);
  if (!timer_) timer_ = CreateWaitableTimerW(nullptr, TRUE, nullptr);
}

EndWatch::~EndWatch() {
  SetUnhandledExceptionFilter(previous_filter);
  SetConsoleCtrlHandler(console_control_handler, FALSE);
  if (timer_) CloseHandle(timer_);
}

void EndWatch::check_end() const {
  const int status = end_status.load();
  if (status >= 0) throw EndRequested{status};
}

namespace {

// A wait until `deadline` as the wait functions take it; for ever without one.
DWORD wait_timeout(std::optional<Clock::time_point> deadline) {
  return deadline ? static_cast<DWORD>(milliseconds_until(*deadline).count()) : INFINITE;
}

}  // namespace

bool EndWatch::wait_for(HANDLE handle, std::optional<Clock::time_point> deadline) {
  check_end();
  const HANDLE handles[] = {end_event, key_event, handle};
  const DWORD result = WaitForMultipleObjects(3, handles, FALSE, wait_timeout(deadline));
  check_end();
  return result == WAIT_OBJECT_0 + 2;
}

void EndWatch::sleep_until(Clock::time_point deadline) {
  check_end();
  if (Clock::now() >= deadline) return;
  if (timer_) {
    // Relative due time in units of 100 ns, negative.
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    LARGE_INTEGER due;
    due.QuadPart = -std::max<long long>(left.count() / 100, 1);
    if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
      const HANDLE handles[] = {end_event, timer_};
      WaitForMultipleObjects(2, handles, FALSE, INFINITE);
      check_end();
      return;
    }
  }
  WaitForSingleObject(end_event, wait_timeout(deadline));
  check_end();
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
