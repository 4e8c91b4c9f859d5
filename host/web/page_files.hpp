#pragma once
// The file services of the page: the game's folder that the player opened (the File System Access
// API), the Origin Private File System in the same form, or the one file the page holds in memory
// where the browser has no folder access. The page's script finds a name without regard to case;
// here the file pointer is kept and the refusals are named.

#include <cstdint>
#include <map>

#include "console/file_host.hpp"

namespace host {

class PageFiles final : public console::FileHost {
 public:
  OpenResult open_existing(const std::string& name, Access access) override;
  CreateResult create(const std::string& name) override;
  console::FileRefusal remove(const std::string& name) override;
  console::FileRefusal seek(Handle handle, std::int64_t offset) override;
  WriteResult write(Handle handle, std::string_view bytes) override;
  ReadResult read(Handle handle, std::size_t most) override;
  console::FileRefusal close(Handle handle) override;

 private:
  std::map<Handle, std::int64_t> positions_;  // each open handle's file pointer
};

}  // namespace host
