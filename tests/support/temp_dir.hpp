#pragma once
// A fresh directory for one test, removed with everything in it at the end; optionally the working
// directory of the process while it lives (the editor opens "zorbl.cfg" relative to it).

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
 public:
  explicit TempDir(bool enter = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes a file of these bytes; reads a whole file. A file that cannot be written or read throws,
  // naming it and the reason.
  void write_file(const std::string& name, const std::string& bytes) const;
  std::string read_file(const std::string& name) const;
  // The names of the directory's entries, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool entered_ = false;
};

// The sample game file of the project (2,400 bytes).
std::string sample_config();

}  // namespace testing_support
