#pragma once
// The text and code types shared by every layer of the console.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// A counted string of code page 437 bytes; compared byte by byte.
using Text = std::string;

// Whether two names are the same but for the case of the letters A to Z, as the PC's file names and
// the words of the command line are compared; other bytes must be equal.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  constexpr auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// A message of the message table: class in the high byte, number in the low byte.
using MessageCode = std::uint16_t;

constexpr MessageCode message_code(std::uint8_t message_class, std::uint8_t number) {
  return static_cast<MessageCode>((message_class << 8) | number);
}

// The error numbers that operations fail with (class 16 of the message table).
namespace error {
constexpr std::uint8_t illegal_function_call = 5;
constexpr std::uint8_t overflow = 6;
constexpr std::uint8_t out_of_memory = 7;
constexpr std::uint8_t type_mismatch = 13;
constexpr std::uint8_t device_fault = 25;
constexpr std::uint8_t bad_file_name_or_number = 52;
constexpr std::uint8_t file_not_found = 53;
constexpr std::uint8_t file_already_open = 55;
constexpr std::uint8_t device_io_error = 57;
constexpr std::uint8_t disk_full = 61;
constexpr std::uint8_t input_past_end = 62;
constexpr std::uint8_t bad_record_number = 63;
constexpr std::uint8_t bad_file_name = 64;
constexpr std::uint8_t too_many_files = 67;
constexpr std::uint8_t device_unavailable = 68;
constexpr std::uint8_t permission_denied = 70;
constexpr std::uint8_t disk_not_ready = 71;
constexpr std::uint8_t disk_media_error = 72;
constexpr std::uint8_t path_file_access_error = 75;
constexpr std::uint8_t path_not_found = 76;
}  // namespace error

}  // namespace console
