/*
 * Detects wine by looking up one export in the process's already loaded ntdll.
 */
#include "host/windows/wine.hpp"

#include "host/windows/win32.hpp"

namespace host {

bool running_on_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace host
