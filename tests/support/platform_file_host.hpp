#pragma once
// The file services of the platform the tests run on, as a type the test hosts hold by value.

#ifdef _WIN32
#include "host/windows/windows_files.hpp"
#else
#include "host/posix/posix_files.hpp"
#endif

namespace testing_support {

#ifdef _WIN32
using PlatformFiles = host::WindowsFiles;
#else
using PlatformFiles = host::PosixFiles;
#endif

}  // namespace testing_support
