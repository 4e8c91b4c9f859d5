#pragma once
// The error numbers that the console's operations fail with: the numbers of class 16 of the
// message table, which chooses the text of each report.

#include <cstdint>

namespace console {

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
