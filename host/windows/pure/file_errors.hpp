#pragma once
// The Win32 error codes of the file services (GetLastError) told apart into the causes that the
// console chooses its messages by, as errno is on POSIX systems. Pure, with its own copies of the
// codes, so that it is tested on any system.

#include <cstdint>

#include "console/file_host.hpp"

namespace host {

// The Win32 error codes this map knows by name (winerror.h).
namespace win32_error {
constexpr std::uint32_t file_not_found = 2;
constexpr std::uint32_t path_not_found = 3;
constexpr std::uint32_t too_many_open_files = 4;
constexpr std::uint32_t access_denied = 5;
constexpr std::uint32_t invalid_handle = 6;
constexpr std::uint32_t not_enough_memory = 8;
constexpr std::uint32_t outofmemory = 14;
constexpr std::uint32_t invalid_drive = 15;
constexpr std::uint32_t write_protect = 19;
constexpr std::uint32_t bad_unit = 20;
constexpr std::uint32_t not_ready = 21;
constexpr std::uint32_t crc = 23;
constexpr std::uint32_t seek = 25;
constexpr std::uint32_t not_dos_disk = 26;
constexpr std::uint32_t sector_not_found = 27;
constexpr std::uint32_t write_fault = 29;
constexpr std::uint32_t read_fault = 30;
constexpr std::uint32_t gen_failure = 31;
constexpr std::uint32_t sharing_violation = 32;
constexpr std::uint32_t lock_violation = 33;
constexpr std::uint32_t wrong_disk = 34;
constexpr std::uint32_t handle_disk_full = 39;
constexpr std::uint32_t bad_netpath = 53;
constexpr std::uint32_t network_access_denied = 65;
constexpr std::uint32_t bad_net_name = 67;
constexpr std::uint32_t cannot_make = 82;
constexpr std::uint32_t invalid_parameter = 87;
constexpr std::uint32_t disk_full = 112;
constexpr std::uint32_t invalid_name = 123;
constexpr std::uint32_t bad_pathname = 161;
constexpr std::uint32_t filename_exceeds_range = 206;
constexpr std::uint32_t file_too_large = 223;
constexpr std::uint32_t directory_name_invalid = 267;
constexpr std::uint32_t cant_resolve_filename = 1921;  // a loop of links
constexpr std::uint32_t user_mapped_file = 1224;
constexpr std::uint32_t no_media_in_drive = 1112;
constexpr std::uint32_t io_device = 1117;
constexpr std::uint32_t device_not_connected = 1167;
constexpr std::uint32_t disk_quota_exceeded = 1295;
constexpr std::uint32_t unrecognized_media = 1785;
constexpr std::uint32_t not_enough_quota = 1816;
}  // namespace win32_error

// The file service that met the error: the same code means different things to each (error 5 is
// a refused access to an open, a full or protected directory to a creation).
enum class FileService : std::uint8_t { open, create, seek, write, read, close };

console::FileRefusal file_refusal(FileService service, std::uint32_t error);

}  // namespace host
