#include "host/posix/posix_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/other_spelling.hpp"

namespace host {

using console::FileRefusal;

namespace {

// A descriptor owned for the length of one service.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Causes that mean the same whichever service met them.
FileRefusal common_refusal(int error) {
  switch (error) {
    case ENOMEM:
      return FileRefusal::out_of_memory;
    case EIO:
      return FileRefusal::io_error;
    case EROFS:
      return FileRefusal::read_only_medium;
    case EMFILE:
    case ENFILE:
      return FileRefusal::no_handle;
    case ENAMETOOLONG:
    case ELOOP:
      return FileRefusal::bad_name;
    default:
      return FileRefusal::other;
  }
}

FileRefusal open_refusal(int error) {
  switch (error) {
    case ENOENT:
      return FileRefusal::not_found;
    case ENOTDIR:
      return FileRefusal::path_not_found;
    case EACCES:
    case EPERM:
      return FileRefusal::access_denied;
    // A program being run from the file, or a lease another program holds on it.
    case ETXTBSY:
    case EAGAIN:
      return FileRefusal::sharing_conflict;
    case EISDIR:
      return FileRefusal::is_directory;
    // A pipe without a reader, a socket, a device whose driver is missing.
    case ENXIO:
    case ENODEV:
      return FileRefusal::not_a_regular_file;
    default:
      return common_refusal(error);
  }
}

FileRefusal create_refusal(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return FileRefusal::directory_full;
    case ENOENT:
    case ENOTDIR:
      return FileRefusal::path_not_found;
    case EACCES:
    case EPERM:
      return FileRefusal::access_denied;
    case EISDIR:
      return FileRefusal::is_directory;
    default:
      return common_refusal(error);
  }
}

FileRefusal write_refusal(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileRefusal::no_space;
    // EBADF: the descriptor was opened for reading only.
    case EBADF:
    case EACCES:
    case EPERM:
      return FileRefusal::access_denied;
    default:
      return common_refusal(error);
  }
}

FileRefusal close_refusal(int error) {
  switch (error) {
    // Written data that a network file system could not store after all.
    case ENOSPC:
    case EDQUOT:
      return FileRefusal::no_space;
    default:
      return common_refusal(error);
  }
}

int access_flags(console::FileHost::Access access) {
  switch (access) {
    case console::FileHost::Access::read_write:
      return O_RDWR;
    case console::FileHost::Access::write_only:
      return O_WRONLY;
    case console::FileHost::Access::read_only:
      return O_RDONLY;
  }
  return O_RDONLY;
}

int open_retrying(int directory, const char* name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::openat(directory, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens `name` (relative to `directory`) when it is a regular file. The open does not wait: a
// pipe without a writer or a device that is not ready would otherwise hold the program for good,
// so it is opened without blocking, looked at, and refused unless it is a regular file. No
// terminal becomes the controlling one by being opened here.
console::FileHost::OpenResult open_regular(int directory, const std::string& name,
                                           console::FileHost::Access access) {
  const int flags = access_flags(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  Descriptor file(open_retrying(directory, name.c_str(), flags));
  if (file.get() < 0) return {-1, open_refusal(errno)};

  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return {-1, common_refusal(errno)};
  if (S_ISDIR(status.st_mode)) return {-1, FileRefusal::is_directory};
  if (!S_ISREG(status.st_mode)) return {-1, FileRefusal::not_a_regular_file};

  const int status_flags = ::fcntl(file.get(), F_GETFL);
  if (status_flags < 0 || ::fcntl(file.get(), F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
    return {-1, common_refusal(errno)};
  }
  return {file.release(), FileRefusal::none};
}

// The entry of the directory that stands for `wanted`, missing as spelled: the same rule as every
// host's (console::other_spelling).
std::optional<std::string> entry_matching_without_case(int directory, const std::string& wanted) {
  const int listing_fd = ::fcntl(directory, F_DUPFD_CLOEXEC, 0);  // the listing takes this one over
  if (listing_fd < 0) return std::nullopt;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return std::nullopt;
  }
  std::vector<std::string> entries;
  while (const dirent* entry = ::readdir(listing)) entries.emplace_back(entry->d_name);
  ::closedir(listing);
  return console::other_spelling(wanted, entries);
}

struct SplitName {
  std::string directory;
  std::string last;
};

SplitName split_name(const std::string& name) {
  const auto slash = name.find_last_of('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? std::string("/") : name.substr(0, slash), name.substr(slash + 1)};
}

std::string in_directory(const SplitName& split, const std::string& last) {
  if (split.directory == ".") return last;
  return split.directory == "/" ? "/" + last : split.directory + "/" + last;
}

// Whether an entry stands under `name` in `directory`, be it a link to nothing.
bool entry_exists(int directory, const std::string& name) {
  struct stat status {};
  return ::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Opens the entry that stands for the file; when it is missing after all, whether it is a link to
// nothing or was taken away since it was found.
console::FileHost::OpenResult open_entry(int directory, const std::string& name,
                                         console::FileHost::Access access) {
  const console::FileHost::OpenResult opened = open_regular(directory, name, access);
  if (opened.refusal == FileRefusal::not_found && entry_exists(directory, name))
    return {-1, FileRefusal::dangling_link};
  return opened;
}

std::string with_case(std::string_view part, bool capital_initial, bool capitals_after) {
  std::string spelled(part);
  bool initial = true;
  for (char& c : spelled) {
    const bool capital = initial ? capital_initial : capitals_after;
    if (c >= 'a' && c <= 'z' && capital) c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z' && !capital) c = static_cast<char>(c - 'A' + 'a');
    // The dot of an extension is not its initial.
    if (c != '.') initial = false;
  }
  return spelled;
}

// The spellings under which a game unpacked from an old archive keeps its file, for a directory
// that cannot be listed, where they are tried by name. The PC's file systems kept names in
// capitals, and archivers either keep them (ZORBL.CFG) or fold them to small letters; the
// Windows shell showed such names with a capital initial (Zorbl.cfg), and other tools give each
// part one (Zorbl.Cfg) or treat the extension apart (zorbl.CFG, ZORBL.cfg). Other mixtures
// (zORBL.cfg) are found only where the directory can be listed. In byte order, the order in which
// the listing chooses among several, and without `wanted` itself.
std::vector<std::string> archive_spellings(const std::string& wanted) {
  const auto dot = wanted.find_last_of('.');
  const std::string_view base =
      std::string_view(wanted).substr(0, dot == std::string::npos || dot == 0 ? wanted.size() : dot);
  const std::string_view extension = std::string_view(wanted).substr(base.size());
  struct Form {
    bool base_initial, base_rest, extension_initial, extension_rest;
  };
  static constexpr Form forms[] = {
      {true, true, true, true},      // ZORBL.CFG
      {false, false, false, false},  // zorbl.cfg
      {true, false, false, false},   // Zorbl.cfg
      {true, false, true, false},    // Zorbl.Cfg
      {false, false, true, true},    // zorbl.CFG
      {true, true, false, false},    // ZORBL.cfg
  };
  std::vector<std::string> spellings;
  for (const Form& form : forms) {
    std::string spelled = with_case(base, form.base_initial, form.base_rest) +
                          with_case(extension, form.extension_initial, form.extension_rest);
    if (spelled != wanted) spellings.push_back(std::move(spelled));
  }
  std::sort(spellings.begin(), spellings.end());
  spellings.erase(std::unique(spellings.begin(), spellings.end()), spellings.end());
  return spellings;
}

// The file in another spelling than `split.last`, when one stands in its directory; std::nullopt
// when none does.
std::optional<console::FileHost::OpenResult> open_other_spelling(const SplitName& split,
                                                                 console::FileHost::Access access) {
  Descriptor directory(open_retrying(AT_FDCWD, split.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) {
    const auto match = entry_matching_without_case(directory.get(), split.last);
    if (!match) return std::nullopt;
    console::FileHost::OpenResult opened = open_entry(directory.get(), *match, access);
    opened.found_as = in_directory(split, *match);
    return opened;
  }
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
      return console::FileHost::OpenResult{-1, FileRefusal::path_not_found};
    case EACCES:
      // A directory that may be searched but not listed: the likely spellings, one by one.
      for (const std::string& spelled : archive_spellings(split.last)) {
        const std::string other = in_directory(split, spelled);
        console::FileHost::OpenResult opened = open_entry(AT_FDCWD, other, access);
        if (opened.refusal == FileRefusal::not_found) continue;
        opened.found_as = other;
        return opened;
      }
      return std::nullopt;
    default:
      return console::FileHost::OpenResult{-1, open_refusal(errno)};
  }
}

}  // namespace

PosixFiles::OpenResult PosixFiles::open_existing(const std::string& name, Access access) {
  const OpenResult as_spelled = open_regular(AT_FDCWD, name, access);
  if (as_spelled.refusal != FileRefusal::not_found) return as_spelled;

  // Missing as spelled: either a directory on the way is missing, or the file is, and then an
  // entry in other letter case (games unpacked from old archives keep ZORBL.CFG) stands for it.
  if (auto other = open_other_spelling(split_name(name), access)) return *other;
  // No other spelling: what stands as spelled may still be a link to nothing.
  return {-1, entry_exists(AT_FDCWD, name) ? FileRefusal::dangling_link : FileRefusal::not_found};
}

PosixFiles::CreateResult PosixFiles::create(const std::string& name) {
  // O_EXCL: an entry that appeared meanwhile, or a link, is neither followed nor emptied.
  const int fd =
      open_retrying(AT_FDCWD, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return {errno == EEXIST ? FileRefusal::none : create_refusal(errno), false};
  ::close(fd);
  return {FileRefusal::none, true};
}

FileRefusal PosixFiles::remove(const std::string& name) {
  return ::unlink(name.c_str()) == 0 ? FileRefusal::none : common_refusal(errno);
}

FileRefusal PosixFiles::seek(Handle handle, std::int64_t offset) {
  return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0 ? common_refusal(errno)
                                                                   : FileRefusal::none;
}

PosixFiles::WriteResult PosixFiles::write(Handle handle, std::string_view bytes) {
  // A write past the file size limit raises SIGXFSZ, whose default ends the process on the spot;
  // ignored for the length of the write, the limit shows as EFBIG and is reported as a full disk.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  const bool replaced = ::sigaction(SIGXFSZ, &ignore, &previous) == 0;

  ssize_t written;
  do {
    written = ::write(handle, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  const int error = errno;

  if (replaced) ::sigaction(SIGXFSZ, &previous, nullptr);
  if (written < 0) return {0, write_refusal(error)};
  return {static_cast<std::size_t>(written), FileRefusal::none};
}

PosixFiles::ReadResult PosixFiles::read(Handle handle, std::size_t most) {
  ReadResult result;
  result.bytes.resize(most);
  std::size_t got = 0;
  while (got < most) {
    const ssize_t count = ::read(handle, result.bytes.data() + got, most - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.refusal = errno == EISDIR ? FileRefusal::is_directory : common_refusal(errno);
      got = 0;
      break;
    }
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  result.bytes.resize(got);
  return result;
}

namespace {

// Brings what was written to the file onto the disk, so that an accepted value outlives a power cut
// in the next seconds; the metadata that reading it back does not need may follow later. A
// descriptor opened for reading only has nothing to bring. A file system that cannot sync (EINVAL)
// has nothing it could do more.
int sync_written_data(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return 0;
  int result;
  do {
    result = ::fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  if (result != 0 && errno == EINVAL) return 0;
  return result == 0 ? 0 : errno;
}

}  // namespace

FileRefusal PosixFiles::close(Handle handle) {
  const int sync_error = sync_written_data(handle);
  // Linux frees the descriptor even when close is interrupted; it must not be closed again.
  const bool closed = ::close(handle) == 0 || errno == EINTR;
  const int close_error = errno;
  // Data that did not reach the disk is a failed write, whatever the close says.
  if (sync_error != 0) return close_refusal(sync_error);
  return closed ? FileRefusal::none : close_refusal(close_error);
}

}  // namespace host
