#include "fuzz/support/sample_directory.hpp"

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

void SampleDirectory::restore() const {
  std::ofstream out(path_ / game_file_name, std::ios::binary | std::ios::trunc);
  out.write(sample_.data(), static_cast<std::streamsize>(sample_.size()));
  require(out.good(), "the sample game file could not be written");
}

std::string SampleDirectory::game_file() const {
  return read_whole(path_ / game_file_name);
}

}  // namespace fuzzing
