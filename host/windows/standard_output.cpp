/*
 * Makes a single WriteFile to the current standard output handle and returns the bytes taken, 0 on
 * failure.
 */
#include "host/standard_output.hpp"

#include "host/windows/win32.hpp"

namespace host {

std::size_t write_some_to_standard_output(std::string_view bytes) {
  DWORD written = 0;
  if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                 nullptr))
    return 0;
  return written;
}

}  // namespace host
