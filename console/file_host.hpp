#pragma once
// The host's file services, as the binary file access needs them: open existing without
// truncating, create, seek from the start, write, close, remove a file it created, and the reason
// of a refusal; and a read, for the command line that shows what the file holds. The host tells
// causes apart; the console chooses the message for each.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace console {

// Why the host refused a file service, in the terms the error messages are chosen by.
enum class FileRefusal : std::uint8_t {
  none,
  not_found,           // no entry of that name, while its directory is there
  dangling_link,       // the entry of that name is a link to nothing: it is not created over
  path_not_found,      // a directory on the way does not exist, or is not a directory
  access_denied,       // the access asked for is not allowed (also: a write on a read-only descriptor)
  sharing_conflict,    // another program holds the file in a way that excludes this access
  directory_full,      // no room for another directory entry
  no_handle,           // no free descriptor
  not_a_regular_file,  // a device, a pipe, a socket
  is_directory,
  bad_name,  // too long for the host, or a loop of links
  out_of_memory,
  read_only_medium,
  no_space,        // the medium, the quota or the file size limit is full
  not_ready,       // the drive holds no medium, or is not ready
  unknown_medium,  // the medium's type or format is not recognised
  io_error,
  other,
};

class FileHost {
 public:
  virtual ~FileHost() = default;
  using Handle = int;
  enum class Access : std::uint8_t { read_write, write_only, read_only };

  struct OpenResult {
    // Most results name no other spelling; a constructor keeps them as short as {handle, refusal}.
    OpenResult(Handle opened = -1, FileRefusal refused = FileRefusal::none, std::string found = {})
        : handle(opened), refusal(refused), found_as(std::move(found)) {}
    Handle handle = -1;
    FileRefusal refusal = FileRefusal::none;
    // The name of the entry that was opened or refused, where it is spelled otherwise than the
    // name asked for (ZORBL.CFG for zorbl.cfg), so that a message can name the file that was used;
    // empty where it is spelled as asked or where none stands there.
    std::string found_as;
  };
  struct WriteResult {
    std::size_t written = 0;
    FileRefusal refusal = FileRefusal::none;
  };
  struct ReadResult {
    std::string bytes;
    FileRefusal refusal = FileRefusal::none;
  };
  struct CreateResult {
    FileRefusal refusal = FileRefusal::none;
    // Whether this call made the file: false where an entry stood there already.
    bool created = false;
  };

  // Opens an existing regular file without truncating it. When the last part of the name does
  // not exist as spelled, the entry of its directory that matches it without regard to letter
  // case is opened instead. A name that is not a regular file is refused (not_a_regular_file,
  // is_directory) without anything being written to it, and nothing stays open on a refusal.
  // not_found means that no entry of the name stands there in any spelling, so that it may be
  // created; an entry that is a link to nothing is dangling_link.
  virtual OpenResult open_existing(const std::string& name, Access access) = 0;
  // Creates an empty file as spelled and closes it again; never follows or replaces an entry that
  // is already there (the open that follows then decides), and says which of the two it was.
  virtual CreateResult create(const std::string& name) = 0;
  // Removes the file `name`, which this program created and has closed again; never a directory.
  virtual FileRefusal remove(const std::string& name) = 0;
  // Moves the file pointer to `offset` bytes from the start.
  virtual FileRefusal seek(Handle handle, std::int64_t offset) = 0;
  // One write of all the bytes at the file pointer; `written` may be short of the size.
  virtual WriteResult write(Handle handle, std::string_view bytes) = 0;
  // Reads at most `most` bytes at the file pointer; fewer (none) at the end of the file.
  virtual ReadResult read(Handle handle, std::size_t most) = 0;
  // The handle is gone afterwards, whatever the result.
  virtual FileRefusal close(Handle handle) = 0;
};

}  // namespace console
