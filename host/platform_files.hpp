#pragma once
// The file services of the platform the program runs on, for code that reaches files without a
// session of the console (the command line's --show and --set).

#include <memory>

#include "console/file_host.hpp"

namespace host {

std::unique_ptr<console::FileHost> make_platform_files();

}  // namespace host
