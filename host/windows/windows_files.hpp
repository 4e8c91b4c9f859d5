#pragma once
// The file services of Windows for the binary file access: CreateFileW and its handles, and the
// GetLastError of each refusal told apart by host/windows/file_errors. The file is opened sharing
// reading and writing, so that the game may keep it open while the editor writes its byte. Names
// are the platform's: drive letters and backslashes are real, letter case never counts (the file
// systems match without it, so ZORBL.CFG is found as zorbl.cfg), and the reserved device names are
// refused before anything is opened.

#include <vector>

#include "console/file_host.hpp"
#include "host/windows/win32.hpp"

namespace host {

class WindowsFiles final : public console::FileHost {
 public:
  WindowsFiles() = default;
  ~WindowsFiles() override;
  WindowsFiles(const WindowsFiles&) = delete;
  WindowsFiles& operator=(const WindowsFiles&) = delete;

  OpenResult open_existing(const std::string& name, Access access) override;
  CreateResult create(const std::string& name) override;
  console::FileRefusal remove(const std::string& name) override;
  console::FileRefusal seek(Handle handle, std::int64_t offset) override;
  WriteResult write(Handle handle, std::string_view bytes) override;
  ReadResult read(Handle handle, std::size_t most) override;
  console::FileRefusal close(Handle handle) override;

 private:
  // The console's handles are small numbers; Win32's are pointers, kept in a table by number.
  Handle keep(HANDLE file);
  HANDLE handle_of(Handle handle) const;

  std::vector<HANDLE> handles_;
  std::vector<bool> written_;  // by number: whether a write reached the handle since its open
};

}  // namespace host
