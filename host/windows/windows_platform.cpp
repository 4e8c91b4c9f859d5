#include "host/windows/windows_platform.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "host/windows/key_record.hpp"
#include "host/windows/pure/key_events.hpp"
#include "host/windows/win32.hpp"
#include "host/windows/wine.hpp"

namespace host {

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, Windows 10 1803 and later; older systems refuse the flag
// and the waits fall back to the system's tick.
constexpr DWORD high_resolution_timer = 0x00000002;

// ZORBL_CONSOLE_OUTPUT chooses the way of drawing: "cells" writes the grid cell by cell even where
// the console takes escape sequences (for consoles whose sequences are broken), "vt" asks for the
// sequences even under wine. Otherwise the sequences are used wherever the console takes them.
// Wine's console takes the virtual-terminal mode but does not carry the sequences out in its own
// cells: it passes them on to the Unix terminal as they are and keeps them in its cells as
// characters, from which it later redraws parts of the terminal. Its cells are what it shows
// faithfully, so under wine the grid is written cell by cell.
bool escape_sequences_wanted() {
  const char* output = std::getenv("ZORBL_CONSOLE_OUTPUT");
  if (output && std::strcmp(output, "cells") == 0) return false;
  if (output && std::strcmp(output, "vt") == 0) return true;
  return !running_on_wine();
}

// A wait until `deadline` as the wait functions take it; for ever without one.
DWORD wait_timeout(std::optional<Clock::time_point> deadline) {
  return deadline ? static_cast<DWORD>(milliseconds_until(*deadline).count()) : INFINITE;
}

}  // namespace

std::unique_ptr<Platform> make_platform() {
  return std::make_unique<WindowsPlatform>();
}

WindowsPlatform::WindowsPlatform() : input_(GetStdHandle(STD_INPUT_HANDLE)) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  flags_.output_is_console = is_console(output);
  flags_.input_is_console = is_console(input_);

  // The grid is shown on standard output's console, else on the process's console if it has one.
  if (!flags_.output_is_console) {
    own_output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    output = is_console(own_output_) ? own_output_ : INVALID_HANDLE_VALUE;
  }

  console_ =
      std::make_unique<WindowsConsole>(flags_.input_is_console ? input_ : INVALID_HANDLE_VALUE, output);
  if (output != INVALID_HANDLE_VALUE) {
    console_->take_over(escape_sequences_wanted());
    surface_.emplace(*console_);
  } else if (flags_.input_is_console) {
    console_->take_over();
  }

  timer_ = CreateWaitableTimerExW(nullptr, nullptr, high_resolution_timer, TIMER_ALL_ACCESS);
  if (!timer_) timer_ = CreateWaitableTimerW(nullptr, TRUE, nullptr);
}

WindowsPlatform::~WindowsPlatform() {
  give_back();
  if (timer_) CloseHandle(timer_);
  if (own_output_ != INVALID_HANDLE_VALUE) CloseHandle(own_output_);
}

void WindowsPlatform::give_back() {
  if (console_) console_->give_back();
}

void WindowsPlatform::sleep_until(Clock::time_point deadline) {
  if (Clock::now() >= deadline) return;
  if (timer_) {
    // Relative due time in units of 100 ns, negative.
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    LARGE_INTEGER due;
    due.QuadPart = -std::max<long long>(left.count() / 100, 1);
    if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
      const HANDLE handles[] = {watch_.end_event(), timer_};
      WaitForMultipleObjects(2, handles, FALSE, INFINITE);
      return;
    }
  }
  WaitForSingleObject(watch_.end_event(), wait_timeout(deadline));
}

void WindowsPlatform::take_console_input() {
  std::vector<console::Keystroke> keys;
  for (int i = watch_.take_ctrl_c(); i > 0; --i) keys.push_back(console::Keystroke::character(3));
  for (int i = watch_.take_ctrl_break(); i > 0; --i) {
    if (breaks_.take(BreakPairing::Way::signal, Clock::now()))
      keys.push_back(console::Keystroke::ctrl_break());
  }
  for (;;) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) break;
    std::array<INPUT_RECORD, 64> records;
    DWORD read = 0;
    if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &read) || read == 0)
      break;
    for (DWORD i = 0; i < read; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        // The keys before the resize come before it.
        if (!keys.empty()) taken_.push_back(WaitResult::of_keys(std::move(keys)));
        keys.clear();
        taken_.push_back(WaitResult::of(WaitResult::Kind::resized));
        continue;
      }
      // Mouse, focus and menu events are not keys.
      if (record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      const std::optional<console::Keystroke> stroke = pc_keystroke(key_event_of(key));
      if (!stroke) continue;
      if (stroke->kind == console::Keystroke::Kind::ctrl_break &&
          !breaks_.take(BreakPairing::Way::key_event, Clock::now())) {
        continue;
      }
      // A key held down repeats as the PC's typematic does, one keystroke per repeat.
      const int repeats = key.bKeyDown ? std::max<int>(key.wRepeatCount, 1) : 1;
      for (int n = 0; n < repeats; ++n) keys.push_back(*stroke);
    }
  }
  if (!keys.empty()) taken_.push_back(WaitResult::of_keys(std::move(keys)));
}

WaitResult WindowsPlatform::read_stream(bool wait) {
  if (stream_ended_) return WaitResult{};
  // Only a pipe can hold the program up; a file and the null device answer a read at once.
  if (!wait && GetFileType(input_) == FILE_TYPE_PIPE) {
    DWORD available = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) {
      stream_ended_ = true;  // the writer has gone
      return WaitResult::of(WaitResult::Kind::input_ended);
    }
    if (available == 0) return WaitResult{};
  }
  char chunk[4096];
  DWORD read = 0;
  // The end of the file, a pipe whose writer has gone, or an input that cannot be read any more.
  if (!ReadFile(input_, chunk, sizeof chunk, &read, nullptr) || read == 0) {
    stream_ended_ = true;
    return WaitResult::of(WaitResult::Kind::input_ended);
  }
  return WaitResult::of_bytes(WaitResult::Kind::stream_bytes, std::string(chunk, read));
}

WaitResult WindowsPlatform::wait(std::optional<Clock::time_point> deadline, Listen listen) {
  // The console gives no terminal bytes: there is nothing to listen to without the events.
  if (listen == Listen::terminal_answers) return WaitResult{};
  for (;;) {
    if (const std::optional<int> status = watch_.end_status()) return WaitResult::end_of_run(*status);
    if (listen == Listen::events) {
      if (!deadline || Clock::now() >= *deadline) return WaitResult{};
      sleep_until(*deadline);
      continue;
    }
    if (!flags_.input_is_console) return read_stream(!deadline);
    if (taken_.empty()) take_console_input();
    if (!taken_.empty()) {
      WaitResult result = std::move(taken_.front());
      taken_.pop_front();
      return result;
    }
    if (deadline && Clock::now() >= *deadline) return WaitResult{};
    const HANDLE handles[] = {watch_.end_event(), watch_.key_event(), input_};
    WaitForMultipleObjects(3, handles, FALSE, wait_timeout(deadline));
  }
}

}  // namespace host
