#pragma once
// The keypad's application mode, switched on at start and off at every end, as curses programs do:
// the cursor keys' application form (DECCKM) and the keypad's (DECKPAM). Some terminals send
// another form of a key outside it (st: CSI P for Delete, CSI 4 h for Insert); the key decoder
// takes every form either way.

#include <string_view>

namespace host {

inline constexpr std::string_view keypad_application_on = "\x1b[?1h\x1b=";
inline constexpr std::string_view keypad_application_off = "\x1b[?1l\x1b>";

}  // namespace host
