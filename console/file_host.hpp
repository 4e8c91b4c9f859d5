#pragma once
// The host's file services, as the binary file access needs them: open existing without
// truncating, create, seek from the start, write, close, and the reason of a refusal.

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// Why the host refused a file service, in the terms the error messages are chosen by.
enum class FileRefusal : std::uint8_t {
  none,
  not_found,             // the file does not exist
  path_not_found,        // a directory on the way does not exist
  access_denied,         // the access asked for is not allowed
  sharing_conflict,      // another program holds the file locked
  directory_full,        // no room for another directory entry
  no_handle,             // no free descriptor
  not_a_regular_file,    // a device, a pipe, a socket
  is_directory,
  bad_name,              // too long, or a loop of links
  out_of_memory,
  read_only_medium,
  no_space,              // the medium or the file size limit is full
  io_error,
  other,
};

class FileHost {
 public:
  virtual ~FileHost() = default;
  using Handle = int;
  enum class Access : std::uint8_t { read_write, write_only, read_only };

  struct OpenResult {
    Handle handle = -1;
    FileRefusal refusal = FileRefusal::none;
  };
  struct WriteResult {
    std::size_t written = 0;
    FileRefusal refusal = FileRefusal::none;
  };

  // Opens an existing file without truncating it.
  virtual OpenResult open_existing(const std::string& name, Access access) = 0;
  // Creates an empty file and closes it again.
  virtual FileRefusal create(const std::string& name) = 0;
  virtual FileRefusal seek(Handle handle, std::int64_t offset) = 0;
  virtual WriteResult write(Handle handle, std::string_view bytes) = 0;
  virtual FileRefusal close(Handle handle) = 0;
};

}  // namespace console
