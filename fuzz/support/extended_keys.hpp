#pragma once
// The scan codes of the extended keystrokes that the PC keyboard delivers; every other scan code is
// a key that is not delivered.

#include <array>
#include <cstdint>

namespace fuzzing {

inline constexpr std::array<std::uint8_t, 105> delivered_scan_codes = [] {
  std::array<std::uint8_t, 105> codes{};
  std::size_t next = 0;
  const auto add = [&](int first, int last) {
    for (int code = first; code <= last; ++code) codes[next++] = static_cast<std::uint8_t>(code);
  };
  add(3, 3);      // Ctrl-2
  add(15, 15);    // Shift-Tab
  add(16, 25);    // Alt with Q to P
  add(30, 38);    // Alt with A to L
  add(44, 50);    // Alt with Z to M
  add(59, 68);    // F1 to F10
  add(71, 73);    // Home, Up, PgUp
  add(75, 75);    // Left
  add(77, 77);    // Right
  add(79, 83);    // End, Down, PgDn, Ins, Del
  add(84, 113);   // Shift, Ctrl, Alt with F1 to F10
  add(114, 140);  // Ctrl-PrtSc, Ctrl with the cursor keys, Alt with the digits, F11, F12 and their shifts
  return codes;
}();

constexpr bool is_delivered_scan_code(std::uint8_t code) {
  for (std::uint8_t delivered : delivered_scan_codes) {
    if (delivered == code) return true;
  }
  return false;
}

}  // namespace fuzzing
