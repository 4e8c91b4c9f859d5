/*
 * Wraps the POSIX file calls and reports their failures as a FileRefusal made from errno. The
 * descriptor that open_existing() returns belongs to the caller until close(); create() keeps none
 * open.
 */
#include "host/posix_files.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace host {

using console::FileRefusal;

// Placeholder until the full mapping of causes lands.
namespace {
FileRefusal refusal_of(int error) {
  switch (error) {
    case ENOENT: return FileRefusal::not_found;
    case EACCES: case EPERM: return FileRefusal::access_denied;
    default: return FileRefusal::other;
  }
}
}  // namespace

PosixFiles::OpenResult PosixFiles::open_existing(const std::string& name, Access access) {
  const int flags = access == Access::read_write ? O_RDWR : access == Access::write_only ? O_WRONLY : O_RDONLY;
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return {-1, refusal_of(errno)};
  return {fd, FileRefusal::none};
}

FileRefusal PosixFiles::create(const std::string& name) {
  // O_EXCL makes the call fail when the name exists, so no existing file is touched. The umask
  // narrows 0666: 022 leaves 0644.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return refusal_of(errno);
  ::close(fd);
  return FileRefusal::none;
}

FileRefusal PosixFiles::seek(Handle handle, std::int64_t offset) {
  return ::lseek(handle, offset, SEEK_SET) < 0 ? refusal_of(errno) : FileRefusal::none;
}

PosixFiles::WriteResult PosixFiles::write(Handle handle, std::string_view bytes) {
  const ssize_t n = ::write(handle, bytes.data(), bytes.size());
  if (n < 0) return {0, refusal_of(errno)};
  // A short write counts as success: 60 of 100 bytes taken gives 60 and none, and the caller must
  // send the rest.
  return {static_cast<std::size_t>(n), FileRefusal::none};
}

FileRefusal PosixFiles::close(Handle handle) {
  return ::close(handle) < 0 ? refusal_of(errno) : FileRefusal::none;
}

}  // namespace host
