/*
 * Supplies the Windows file host as a new object the caller owns.
 */
#include "host/platform_files.hpp"

#include "host/windows/windows_files.hpp"

namespace host {

std::unique_ptr<console::FileHost> make_platform_files() {
  return std::make_unique<WindowsFiles>();
}

}  // namespace host
