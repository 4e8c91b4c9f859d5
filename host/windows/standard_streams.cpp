#include "host/standard_streams.hpp"

#include "host/windows/win32.hpp"

namespace host {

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

}  // namespace host
