#pragma once
// <windows.h> as the Windows host includes it: the Win32 API without the parts it does not use, and
// without the min and max macros that would break the standard library's.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After <windows.h>, which it counts on: CommandLineToArgvW.
#include <shellapi.h>

namespace host {

// Whether `handle` is the console: the console takes its modes, where a file, a pipe and the null
// device refuse them. The console's mode is left in `mode` where one is given.
inline bool is_console(HANDLE handle, DWORD* mode = nullptr) {
  DWORD ignored = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetConsoleMode(handle, mode ? mode : &ignored);
}

}  // namespace host
