#include "host/enter_directory.hpp"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/program_arguments.hpp"
#include "host/windows/pure/device_names.hpp"
#include "host/windows/wide_text.hpp"
#include "host/windows/win32.hpp"

namespace host {

namespace {

// A directory as the file system knows it, whatever path leads there.
struct Identity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  friend bool operator==(const Identity&, const Identity&) = default;
};

std::optional<Identity> identity_of(const std::wstring& directory) {
  // No access asked for: only the file system's information is read, and a directory opens so
  // only with backup semantics.
  const HANDLE handle =
      CreateFileW(directory.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information);
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

std::wstring current_directory() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring directory(length, L'\0');
  const DWORD written = GetCurrentDirectoryW(length, directory.data());
  directory.resize(written < length ? written : 0);
  return directory;
}

}  // namespace

std::optional<DirectoryRefusal> enter_directory(const std::string& argument) {
  // "NUL\" is the device as much as "NUL" is.
  std::string_view name = argument;
  while (name.size() > 1 && (name.back() == '\\' || name.back() == '/')) name.remove_suffix(1);
  if (names_windows_device(name)) return DirectoryRefusal{true, ""};

  const std::wstring wide = wide_text(argument);
  const std::optional<Identity> named = identity_of(wide);
  const std::wstring previous = current_directory();
  std::error_code error;
  std::filesystem::current_path(path_of_argument(argument), error);
  if (error) return DirectoryRefusal{false, error.message()};
  // A name that ends in a dot or a blank is reached as it is spelled only through \\?\; once it is
  // the current directory, each name relative to it goes through the system's usual reading of a
  // path, which drops the dot ("td." beside "td": the game's file would be td\zorbl.cfg). The folder
  // that relative names reach must be the one named.
  if (named && identity_of(L".") != named) {
    if (!previous.empty()) SetCurrentDirectoryW(previous.c_str());
    return DirectoryRefusal{
        false, "Windows would use another folder in its place (its name ends in a dot or a blank)"};
  }
  return std::nullopt;
}

}  // namespace host
