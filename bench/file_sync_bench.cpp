/*
 * Times one setting's patch in two ways, turn by turn, on a scratch copy of the sample: through
 * console::FileTable, then through bare system calls. Both write the same byte at the same place,
 * so a turn's two figures differ by the path taken, not by the data. Each turn adds one
 * microsecond figure to either series, and spread_of condenses them once the scratch directory is
 * gone.
 */
#include "bench/file_sync_bench.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "console/file_table.hpp"
#include "editor/config_file.hpp"
#include "host/posix/posix_files.hpp"

namespace bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double microseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A type missing from the list comes back as its number in hex, so that two unlisted file systems
// can still be told apart.
std::string file_system_of(const fs::path& directory) {
  struct statfs status {};
  if (::statfs(directory.c_str(), &status) != 0) return "unknown";
  switch (status.f_type) {
    case TMPFS_MAGIC:
      return "tmpfs";
    case EXT4_SUPER_MAGIC:
      return "ext4";
    case XFS_SUPER_MAGIC:
      return "xfs";
    case BTRFS_SUPER_MAGIC:
      return "btrfs";
    case OVERLAYFS_SUPER_MAGIC:
      return "overlayfs";
    default:
      return "f_type 0x" + [&] {
        // A 64-bit long needs at most 16 hex digits and the terminator, 17 of these 20 bytes.
        char hex[20];
        std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(status.f_type));
        return std::string(hex);
      }();
  }
}

}  // namespace

std::optional<SyncCost> measure_sync_cost(const std::string& parent, const std::string& sample,
                                          int repetitions) {
  std::error_code error;
  const fs::path directory = fs::path(parent) / ("zorbl-sync-bench-" + std::to_string(::getpid()));
  // create_directories returns false for a directory that already exists, so a leftover under the
  // same process id would end the run with no result.
  fs::remove_all(directory, error);
  if (!fs::create_directories(directory, error)) return std::nullopt;
  const fs::path file = directory / editor::config_file_name;
  fs::copy_file(sample, file, error);
  if (error) return std::nullopt;

  SyncCost cost;
  cost.file_system = file_system_of(directory);
  std::vector<double> patched;
  std::vector<double> unsynced;
  host::PosixFiles host;
  for (int i = 0; i < repetitions; ++i) {
    // A byte that changes each time, so that every write dirties the page.
    const console::Text byte(1, static_cast<char>(i % 2 ? 17 : 24));
    Clock::time_point start = Clock::now();
    console::FileTable files(host);
    files.open_binary(file.string(), 1);
    // Field positions count from 1 and file offsets from 0, hence the minus one in the lseek
    // below.
    files.write_at(1, editor::field::hog_count, byte);
    files.close_file(1);
    patched.push_back(microseconds_since(start));

    // The system calls of the same patch, the sync left out.
    start = Clock::now();
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
      struct stat status {};
      ::fstat(fd, &status);
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      ::lseek(fd, editor::field::hog_count - 1, SEEK_SET);
      [[maybe_unused]] const ssize_t written = ::write(fd, byte.data(), 1);
      ::fcntl(fd, F_GETFL);
      ::close(fd);
    }
    unsynced.push_back(microseconds_since(start));
  }
  // The error is not looked at here: a failed clean-up does not cost the figures already taken.
  fs::remove_all(directory, error);
  cost.patch_us = spread_of(patched);
  cost.unsynced_us = spread_of(unsynced);
  return cost;
}

}  // namespace bench
