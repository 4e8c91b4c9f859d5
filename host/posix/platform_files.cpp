/*
 * Hands the caller its own POSIX file services, without taking over a terminal.
 */
#include "host/platform_files.hpp"

#include "host/posix/posix_files.hpp"

namespace host {

std::unique_ptr<console::FileHost> make_platform_files() {
  return std::make_unique<PosixFiles>();
}

}  // namespace host
