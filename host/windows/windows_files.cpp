#include "host/windows/windows_files.hpp"

#include <limits>

#include "host/windows/pure/device_names.hpp"
#include "host/windows/pure/file_errors.hpp"
#include "host/windows/wide_text.hpp"

namespace host {

using console::FileRefusal;

namespace {

constexpr DWORD share_read_write = FILE_SHARE_READ | FILE_SHARE_WRITE;

DWORD desired_access(console::FileHost::Access access) {
  switch (access) {
    case console::FileHost::Access::read_write:
      return GENERIC_READ | GENERIC_WRITE;
    case console::FileHost::Access::write_only:
      return GENERIC_WRITE;
    case console::FileHost::Access::read_only:
      return GENERIC_READ;
  }
  return GENERIC_READ;
}

bool is_directory(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The entry's own spelling, where letter case, which never counts here, made the file system find
// `name` under another (ZORBL.CFG for zorbl.cfg); empty otherwise.
std::string own_spelling(const std::string& name, const std::wstring& wide) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(wide.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  FindClose(search);
  const auto separator = name.find_last_of("/\\");
  const std::size_t last = separator == std::string::npos ? 0 : separator + 1;
  const std::string own = utf8_text(found.cFileName);
  if (own == name.substr(last)) return {};
  return name.substr(0, last) + own;
}

}  // namespace

WindowsFiles::~WindowsFiles() {
  for (HANDLE file : handles_) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
}

console::FileHost::Handle WindowsFiles::keep(HANDLE file) {
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (handles_[i] == INVALID_HANDLE_VALUE) {
      handles_[i] = file;
      written_[i] = false;
      return static_cast<Handle>(i);
    }
  }
  handles_.push_back(file);
  written_.push_back(false);
  return static_cast<Handle>(handles_.size() - 1);
}

HANDLE WindowsFiles::handle_of(Handle handle) const {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size()) return INVALID_HANDLE_VALUE;
  return handles_[static_cast<std::size_t>(handle)];
}

WindowsFiles::OpenResult WindowsFiles::open_existing(const std::string& name, Access access) {
  // A device name opens the device wherever it stands ("nul.cfg" is the null device): never opened.
  if (names_windows_device(name)) return {-1, FileRefusal::not_a_regular_file};
  const std::wstring wide = wide_text(name);
  const HANDLE file = CreateFileW(wide.c_str(), desired_access(access), share_read_write, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A directory refuses the open as a refused access; told apart, it is not retried as one.
    if (error == ERROR_ACCESS_DENIED && is_directory(wide))
      return {-1, FileRefusal::is_directory, own_spelling(name, wide)};
    const FileRefusal refusal = file_refusal(FileService::open, error);
    const bool stands_there = refusal != FileRefusal::not_found && refusal != FileRefusal::path_not_found;
    return {-1, refusal, stands_there ? own_spelling(name, wide) : std::string()};
  }
  // Only a file on a disk is the game's file: a pipe or a device reached another way is refused.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return {-1, FileRefusal::not_a_regular_file, own_spelling(name, wide)};
  }
  return {keep(file), FileRefusal::none, own_spelling(name, wide)};
}

WindowsFiles::CreateResult WindowsFiles::create(const std::string& name) {
  if (names_windows_device(name)) return {FileRefusal::not_a_regular_file, false};
  const std::wstring wide = wide_text(name);
  // CREATE_NEW: an entry that appeared meanwhile is neither followed nor emptied.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, share_read_write, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return {FileRefusal::none, false};
    if (error == ERROR_ACCESS_DENIED && is_directory(wide)) return {FileRefusal::is_directory, false};
    return {file_refusal(FileService::create, error), false};
  }
  CloseHandle(file);
  return {FileRefusal::none, true};
}

FileRefusal WindowsFiles::remove(const std::string& name) {
  if (DeleteFileW(wide_text(name).c_str())) return FileRefusal::none;
  return file_refusal(FileService::create, GetLastError());
}

FileRefusal WindowsFiles::seek(Handle handle, std::int64_t offset) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(handle_of(handle), distance, nullptr, FILE_BEGIN))
    return file_refusal(FileService::seek, GetLastError());
  return FileRefusal::none;
}

WindowsFiles::WriteResult WindowsFiles::write(Handle handle, std::string_view bytes) {
  const DWORD size =
      static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
  DWORD written = 0;
  if (handle_of(handle) != INVALID_HANDLE_VALUE) written_[static_cast<std::size_t>(handle)] = true;
  if (!WriteFile(handle_of(handle), bytes.data(), size, &written, nullptr)) {
    return {written, file_refusal(FileService::write, GetLastError())};
  }
  return {written, FileRefusal::none};
}

WindowsFiles::ReadResult WindowsFiles::read(Handle handle, std::size_t most) {
  ReadResult result;
  result.bytes.resize(most);
  std::size_t got = 0;
  while (got < most) {
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(most - got, 1 << 20));
    DWORD count = 0;
    if (!ReadFile(handle_of(handle), result.bytes.data() + got, ask, &count, nullptr)) {
      result.refusal = file_refusal(FileService::read, GetLastError());
      got = 0;
      break;
    }
    if (count == 0) break;
    got += count;
  }
  result.bytes.resize(got);
  return result;
}

FileRefusal WindowsFiles::close(Handle handle) {
  const HANDLE file = handle_of(handle);
  if (file == INVALID_HANDLE_VALUE) return FileRefusal::other;
  const bool written = written_[static_cast<std::size_t>(handle)];
  handles_[static_cast<std::size_t>(handle)] = INVALID_HANDLE_VALUE;
  // What was written is brought onto the disk before the close, so that an accepted value outlives
  // a power cut in the next seconds. A handle that wrote nothing has nothing to bring (and one
  // opened for reading only may not flush).
  const DWORD flush_error = written && !FlushFileBuffers(file) ? GetLastError() : NO_ERROR;
  const DWORD close_error = CloseHandle(file) ? NO_ERROR : GetLastError();
  // Data that did not reach the disk is a failed write, whatever the close says.
  if (flush_error != NO_ERROR) return file_refusal(FileService::close, flush_error);
  if (close_error != NO_ERROR) return file_refusal(FileService::close, close_error);
  return FileRefusal::none;
}

}  // namespace host
