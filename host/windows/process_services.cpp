#include "host/process_services.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "host/windows/key_record.hpp"
#include "host/windows/pure/command_line_words.hpp"
#include "host/windows/pure/console_ownership.hpp"
#include "host/windows/pure/device_names.hpp"
#include "host/windows/pure/key_events.hpp"
#include "host/windows/wide_text.hpp"
#include "host/windows/win32.hpp"
#include "host/windows/windows_files.hpp"
#include "host/windows/wine.hpp"

namespace host {

std::vector<std::string> program_arguments(int, char*[]) {
  // The narrow argv holds the arguments in the ANSI code page, where a name outside it has become
  // question marks; the wide command line has them whole. It is split here rather than by the
  // system, whose rules take the "C:\game\" that PowerShell passes for C:\game".
  std::vector<std::string> arguments;
  for (const std::wstring& word : command_line_words(GetCommandLineW()))
    arguments.push_back(utf8_text(word.c_str()));
  return arguments;
}

std::filesystem::path path_of_argument(const std::string& argument) {
  return std::filesystem::path(wide_text(argument));
}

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
  if (names_windows_device(argument)) return DirectoryRefusal{true, ""};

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

namespace {

bool output_was_closed = false;

// A process started without one of its standard handles (a GUI parent's child, a handle closed
// before the start) gets the null device in its place: a missing input ends as an empty one, and a
// missing output is a redirected one whose bytes go nowhere.
// True when the handle was missing.
bool make_safe(DWORD which, DWORD access) {
  const HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    SetLastError(NO_ERROR);
    if (GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR) return false;
  }
  const HANDLE null_device = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (null_device != INVALID_HANDLE_VALUE) SetStdHandle(which, null_device);
  return true;
}

}  // namespace

void make_standard_streams_safe() {
  make_safe(STD_INPUT_HANDLE, GENERIC_READ);
  output_was_closed = make_safe(STD_OUTPUT_HANDLE, GENERIC_WRITE);
  make_safe(STD_ERROR_HANDLE, GENERIC_WRITE);
}

bool standard_output_was_closed() {
  return output_was_closed;
}

std::size_t write_some_to_standard_output(std::string_view bytes) {
  DWORD written = 0;
  if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                 nullptr))
    return 0;
  return written;
}

void write_standard_error(std::string_view text) {
  std::fflush(stderr);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (is_console(error) && !text.empty()) {
    // The console's own code page (437, 850, 866…) would show UTF-8 bytes as other characters; the
    // wide write shows a directory's name as it is spelled.
    const std::wstring wide = wide_text(text);
    DWORD written = 0;
    if (WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) return;
  }
  // A file or a pipe takes the bytes as they are.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool standard_error_shows_utf8() {
  return true;
}

// Every Windows console places the cursor: through escape sequences or, where it refuses them,
// through its own cell output. TERM means nothing to it.
bool console_can_show_screen() {
  return true;
}

namespace {

// A key as the editor takes one: a modifier or lock key alone, or a key's release, is none, so that
// Alt-Tab away from the window does not close it.
bool is_a_key(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) return false;
  return pc_keystroke(key_event_of(record.Event.KeyEvent)).has_value();
}

}  // namespace

void hold_window_for_message() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD input_mode = 0;
  DWORD processes[2];
  ConsoleOwnership ownership;
  ownership.processes = GetConsoleProcessList(processes, 2);
  ownership.input_is_console = is_console(input, &input_mode);
  ownership.error_is_console = is_console(GetStdHandle(STD_ERROR_HANDLE));
  const HWND window = GetConsoleWindow();
  ownership.window_visible = window != nullptr && IsWindowVisible(window);
  ownership.wine = running_on_wine();
  if (!window_closes_with_program(ownership)) return;

  write_standard_error("Press a key to close this window.");
  // Keys pressed before the message do not count; Ctrl-C is a key here, not the end of the process.
  FlushConsoleInputBuffer(input);
  SetConsoleMode(input, input_mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                         ENABLE_ECHO_INPUT));
  INPUT_RECORD record{};
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read) && read == 1 && !is_a_key(record)) {
  }
  SetConsoleMode(input, input_mode);
}

std::unique_ptr<console::FileHost> make_platform_files() {
  return std::make_unique<WindowsFiles>();
}

}  // namespace host
