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
