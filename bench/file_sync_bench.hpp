#pragma once
// What it costs that an accepted value is on the disk when the menu comes back: one setting's
// patch as the editor makes it (open, one byte written, its data synced, closed), beside the same
// system calls without the sync, on a memory file system and on a disk.

#include <optional>
#include <string>

#include "bench/statistics.hpp"

namespace bench {

struct SyncCost {
  Spread patch_us;          // the editor's patch through the file access, sync included
  Spread unsynced_us;       // the same system calls without the sync
  std::string file_system;  // what the directory lies on, as statfs names it
};

// Patches a copy of the sample file in a fresh directory under `parent`, `repetitions` times each;
// none when the directory cannot be made there.
std::optional<SyncCost> measure_sync_cost(const std::string& parent, const std::string& sample,
                                          int repetitions);

}  // namespace bench
