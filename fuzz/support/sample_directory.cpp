#include "fuzz/support/sample_directory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "fuzz/support/finding.hpp"

namespace fuzzing {

namespace {

std::string read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

SampleDirectory::SampleDirectory() : sample_(read_whole(ZORBL_SAMPLE_CFG)) {
  require(sample_.size() == 2400, "the sample game file " ZORBL_SAMPLE_CFG " is missing or not 2,400 bytes");
  std::string pattern = (std::filesystem::temp_directory_path() / "zorbl-fuzz-XXXXXX").string();
  require(mkdtemp(pattern.data()) != nullptr, "no temporary directory");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

SampleDirectory::~SampleDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Overwrites in place rather than truncating: the file can only have kept or lost its length if
// the last run broke a check, which ended the process.
void SampleDirectory::restore() const {
  const int fd = ::open((path_ / game_file_name).c_str(), O_WRONLY | O_CREAT, 0644);
  require(fd >= 0, "the sample game file could not be opened");
  const ssize_t written = ::pwrite(fd, sample_.data(), sample_.size(), 0);
  ::close(fd);
  require(written == static_cast<ssize_t>(sample_.size()), "the sample game file could not be written");
}

std::string SampleDirectory::game_file() const {
  return read_whole(path_ / game_file_name);
}

}  // namespace fuzzing
