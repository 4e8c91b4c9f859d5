#pragma once
// The platform's file services, counted: how often a file was opened and closed, how many stand open
// now and the most that stood open at once, so that a run can be seen to close every file it
// opened and to hold one file at a time.

#include <algorithm>
#include <cstddef>
#include <set>

#include "tests/support/platform_file_host.hpp"

namespace testing_support {

class CountingFiles final : public console::FileHost {
 public:
  OpenResult open_existing(const std::string& name, Access access) override {
    OpenResult result = files_.open_existing(name, access);
    if (result.refusal == console::FileRefusal::none) {
      ++opens_;
      open_.insert(result.handle);
      most_open_ = std::max(most_open_, open_.size());
    }
    return result;
  }
  CreateResult create(const std::string& name) override { return files_.create(name); }
  console::FileRefusal remove(const std::string& name) override { return files_.remove(name); }
  console::FileRefusal seek(Handle handle, std::int64_t offset) override {
    return files_.seek(handle, offset);
  }
  WriteResult write(Handle handle, std::string_view bytes) override { return files_.write(handle, bytes); }
  ReadResult read(Handle handle, std::size_t most) override { return files_.read(handle, most); }
  // The handle is gone afterwards whatever the result, so it no longer counts as open.
  console::FileRefusal close(Handle handle) override {
    ++closes_;
    open_.erase(handle);
    return files_.close(handle);
  }

  // Opens that succeeded, and closes asked for (a refused one included).
  int opens() const { return opens_; }
  int closes() const { return closes_; }
  std::size_t open_count() const { return open_.size(); }
  std::size_t most_open() const { return most_open_; }

 private:
  PlatformFiles files_;
  std::set<Handle> open_;
  int opens_ = 0;
  int closes_ = 0;
  std::size_t most_open_ = 0;
};

}  // namespace testing_support
