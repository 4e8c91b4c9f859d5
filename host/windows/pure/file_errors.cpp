#include "host/windows/pure/file_errors.hpp"

namespace host {

using console::FileRefusal;

namespace {

// Causes that mean the same whichever service met them. The device failures are those that the
// PC's critical-error handler reported: a write-protected medium, a drive that does not exist or
// is not ready, a medium of unknown type, a write fault, any other failure of the device.
FileRefusal common_refusal(std::uint32_t error) {
  switch (error) {
    case win32_error::not_enough_memory:
    case win32_error::outofmemory:
      return FileRefusal::out_of_memory;
    case win32_error::too_many_open_files:
      return FileRefusal::no_handle;
    case win32_error::write_protect:
      return FileRefusal::read_only_medium;
    // Another program holds the file, or a range of it, in a way that excludes this access: the
    // game keeping it open without sharing, or locked.
    case win32_error::sharing_violation:
    case win32_error::lock_violation:
    case win32_error::user_mapped_file:
      return FileRefusal::sharing_conflict;
    case win32_error::not_ready:
    case win32_error::no_media_in_drive:
      return FileRefusal::not_ready;
    case win32_error::not_dos_disk:
    case win32_error::unrecognized_media:
    case win32_error::wrong_disk:
      return FileRefusal::unknown_medium;
    case win32_error::invalid_drive:
    case win32_error::bad_unit:
    case win32_error::device_not_connected:
      return FileRefusal::not_a_regular_file;
    case win32_error::crc:
    case win32_error::seek:
    case win32_error::sector_not_found:
    case win32_error::write_fault:
    case win32_error::read_fault:
    case win32_error::gen_failure:
    case win32_error::io_device:
      return FileRefusal::io_error;
    case win32_error::invalid_name:
    case win32_error::bad_pathname:
    case win32_error::filename_exceeds_range:
    case win32_error::cant_resolve_filename:
      return FileRefusal::bad_name;
    case win32_error::disk_full:
    case win32_error::handle_disk_full:
    case win32_error::disk_quota_exceeded:
    case win32_error::not_enough_quota:
    case win32_error::file_too_large:
      return FileRefusal::no_space;
    default:
      return FileRefusal::other;
  }
}

}  // namespace

console::FileRefusal file_refusal(FileService service, std::uint32_t error) {
  switch (service) {
    case FileService::open:
      switch (error) {
        case win32_error::file_not_found:
          return FileRefusal::not_found;
        case win32_error::path_not_found:
        case win32_error::bad_netpath:
        case win32_error::bad_net_name:
        case win32_error::directory_name_invalid:
          return FileRefusal::path_not_found;
        case win32_error::access_denied:
        case win32_error::network_access_denied:
          return FileRefusal::access_denied;
        default:
          return common_refusal(error);
      }
    case FileService::create:
      switch (error) {
        case win32_error::path_not_found:
        case win32_error::bad_netpath:
        case win32_error::bad_net_name:
        case win32_error::directory_name_invalid:
          return FileRefusal::path_not_found;
        case win32_error::access_denied:
        case win32_error::network_access_denied:
          return FileRefusal::access_denied;
        // No room for another entry: a full root directory of a FAT medium, or a full disk.
        case win32_error::cannot_make:
        case win32_error::disk_full:
        case win32_error::handle_disk_full:
        case win32_error::disk_quota_exceeded:
          return FileRefusal::directory_full;
        default:
          return common_refusal(error);
      }
    case FileService::write:
      switch (error) {
        // The handle was opened for reading only.
        case win32_error::access_denied:
        case win32_error::invalid_handle:
          return FileRefusal::access_denied;
        default:
          return common_refusal(error);
      }
    case FileService::seek:
    case FileService::read:
    case FileService::close:
      return common_refusal(error);
  }
  return FileRefusal::other;
}

}  // namespace host
