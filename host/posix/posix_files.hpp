#pragma once
// The file services of a POSIX system for the binary file access: descriptors, directories and
// the errno of each refusal, told apart into the causes the console chooses messages by.

#include "console/file_host.hpp"

namespace host {

class PosixFiles final : public console::FileHost {
 public:
  OpenResult open_existing(const std::string& name, Access access) override;
  CreateResult create(const std::string& name) override;
  console::FileRefusal remove(const std::string& name) override;
  console::FileRefusal seek(Handle handle, std::int64_t offset) override;
  WriteResult write(Handle handle, std::string_view bytes) override;
  ReadResult read(Handle handle, std::size_t most) override;
  console::FileRefusal close(Handle handle) override;
};

}  // namespace host
