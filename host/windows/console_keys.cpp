/*
 * Gathers keystrokes from two sources, the counts held by watch_ and the console's input records,
 * into queue_, which hands them out in order. take_available gathers without blocking; ready_key
 * calls it only when the queue is empty, and wait_key alternates ready_key with a wait on the
 * input handle. Resize records come in the same stream, so on_resize_ runs inside these calls.
 */
#include "host/windows/console_keys.hpp"

#include <array>

#include "host/windows/key_events.hpp"

namespace host {

ConsoleKeys::ConsoleKeys(HANDLE input, EndWatch& watch, std::function<void()> on_resize)
    : input_(input), watch_(watch), on_resize_(std::move(on_resize)) {}

void ConsoleKeys::take_available() {
  for (int i = watch_.take_ctrl_c(); i > 0; --i) queue_.push_back(console::Keystroke::character(3));
  for (int i = watch_.take_ctrl_break(); i > 0; --i) {
    // A break can come as a signal or as a key event; both ask breaks_, and a refused one queues
    // nothing.
    if (breaks_.take(BreakPairing::Way::signal, Clock::now()))
      queue_.push_back(console::Keystroke::ctrl_break());
  }
  for (;;) {
    DWORD waiting = 0;
    // ReadConsoleInputW blocks on an empty buffer, so the count is asked first.
    if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) return;
    std::array<INPUT_RECORD, 64> records;
    DWORD read = 0;
    if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &read) || read == 0)
      return;
    for (DWORD i = 0; i < read; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        if (on_resize_) on_resize_();
        continue;
      }
      // Mouse, focus and menu events are not keys.
      if (record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      const ConsoleKeyEvent event{key.bKeyDown != FALSE, key.wVirtualKeyCode, key.wVirtualScanCode,
                                  static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState};
      const std::optional<console::Keystroke> stroke = pc_keystroke(event);
      if (!stroke) continue;
      if (stroke->kind == console::Keystroke::Kind::ctrl_break &&
          !breaks_.take(BreakPairing::Way::key_event, Clock::now())) {
        continue;
      }
      // A key held down repeats as the PC's typematic does, one keystroke per repeat.
      const int repeats = key.bKeyDown ? std::max<int>(key.wRepeatCount, 1) : 1;
      for (int n = 0; n < repeats; ++n) queue_.push_back(*stroke);
    }
  }
}

std::optional<console::Keystroke> ConsoleKeys::ready_key() {
  watch_.check_end();
  if (queue_.empty()) take_available();
  if (queue_.empty()) return std::nullopt;
  const console::Keystroke key = queue_.front();
  queue_.pop_front();
  return key;
}

std::optional<console::Keystroke> ConsoleKeys::wait_key() {
  for (;;) {
    if (auto key = ready_key()) return key;
    watch_.wait_for(input_, std::nullopt);
  }
}

bool ConsoleKeys::key_waiting() {
  if (queue_.empty()) take_available();
  return !queue_.empty();
}

void ConsoleKeys::discard_waiting() {
  // Pulls in what the console still holds; clearing queue_ alone would let those keys turn up
  // later.
  take_available();
  queue_.clear();
}

void ConsoleKeys::pause(std::chrono::milliseconds length) {
  watch_.sleep_until(Clock::now() + length);
}

}  // namespace host
