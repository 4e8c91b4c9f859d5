#pragma once
// The code of a message of the message table: its class and its number in one value.

#include <cstdint>

namespace console {

// A message of the message table: class in the high byte, number in the low byte.
using MessageCode = std::uint16_t;

constexpr MessageCode message_code(std::uint8_t message_class, std::uint8_t number) {
  return static_cast<MessageCode>((message_class << 8) | number);
}

}  // namespace console
