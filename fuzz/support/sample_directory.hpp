#pragma once
// The game directory of a fuzz process: a fresh temporary directory, made the working directory once
// for the life of the process, holding the sample game file, which is written afresh for every input.

#include <filesystem>
#include <string>

namespace fuzzing {

class SampleDirectory {
 public:
  SampleDirectory();
  ~SampleDirectory();
  SampleDirectory(const SampleDirectory&) = delete;
  SampleDirectory& operator=(const SampleDirectory&) = delete;

  // Writes the sample as zorbl.cfg over what the last run left there.
  void restore() const;
  // The bytes of zorbl.cfg as they stand.
  std::string game_file() const;
  const std::string& sample() const { return sample_; }

  static constexpr const char* game_file_name = "zorbl.cfg";

 private:
  std::filesystem::path path_;
  std::string sample_;
};

}  // namespace fuzzing
