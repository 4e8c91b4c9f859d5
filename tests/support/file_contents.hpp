#pragma once
// The whole of a file that a check makes or compares: a file that cannot be read or written stops
// the test with its path and the system's reason, so that a check never passes for a file that is
// empty or was never made.

#include <filesystem>
#include <string>

namespace testing_support {

// The bytes of the file at `path`. Throws std::runtime_error naming the path and errno when the file
// cannot be opened or read to its end.
std::string file_contents(const std::filesystem::path& path);

// Makes the file at `path` hold exactly `bytes`, creating it when it is missing. Throws as
// file_contents does.
void write_file_contents(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testing_support
