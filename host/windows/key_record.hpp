#pragma once
// One console input record's key event as the pure key translation (pure/key_events.hpp) takes it,
// which knows no Windows header, so that its tests run on every platform.

#include "host/windows/pure/key_events.hpp"
#include "host/windows/win32.hpp"

namespace host {

inline ConsoleKeyEvent key_event_of(const KEY_EVENT_RECORD& key) {
  return ConsoleKeyEvent{key.bKeyDown != FALSE, key.wVirtualKeyCode, key.wVirtualScanCode,
                         static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState};
}

}  // namespace host
