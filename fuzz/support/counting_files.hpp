#pragma once
// The POSIX file services, counting the files that stand open, so that a run can be seen to close
// every file it opened.

#include <set>

#include "host/posix_files.hpp"

namespace fuzzing {

class CountingFiles final : public console::FileHost {
 public:
  OpenResult open_existing(const std::string& name, Access access) override {
    OpenResult result = files_.open_existing(name, access);
    if (result.refusal == console::FileRefusal::none) open_.insert(result.handle);
    return result;
  }
  console::FileRefusal create(const std::string& name) override { return files_.create(name); }
  console::FileRefusal seek(Handle handle, std::int64_t offset) override {
    return files_.seek(handle, offset);
  }
  WriteResult write(Handle handle, std::string_view bytes) override { return files_.write(handle, bytes); }
  console::FileRefusal close(Handle handle) override {
    open_.erase(handle);
    return files_.close(handle);
  }

  std::size_t open_count() const { return open_.size(); }

 private:
  host::PosixFiles files_;
  std::set<Handle> open_;
};

}  // namespace fuzzing
