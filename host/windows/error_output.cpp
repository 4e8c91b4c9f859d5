#include "host/error_output.hpp"

#include <cstdio>
#include <string>

#include "host/windows/wide_text.hpp"
#include "host/windows/win32.hpp"

namespace host {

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

}  // namespace host
