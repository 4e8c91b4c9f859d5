#pragma once
// Where a call stands in the project's own sources, for tests whose expected report names the
// source line of the call that failed: the test looks the line up instead of writing it down, so
// that an edit elsewhere in the file does not break it.

#include <cstdint>
#include <string>
#include <string_view>

namespace testing_support {

// The number (from 1) of the one line of `file` (a path in the source tree, "editor/config_file.cpp")
// that holds `text`, comment lines left out. Throws std::runtime_error when the file cannot be read
// or when no line or more than one holds it.
std::uint16_t source_line_of(const std::string& file, std::string_view text);

}  // namespace testing_support
