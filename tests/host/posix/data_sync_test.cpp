// The POSIX file services bring what was written onto the disk before they close the file: an
// accepted value outlives a power cut in the next seconds. The program's calls of fdatasync are
// seen through a definition of it in this test program, which the host's call binds to; it notes
// which file each call found behind its descriptor, then syncs as the system's own does, or fails
// as a failing disk would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"
#include "console/file_table.hpp"
#include "host/posix/posix_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// The file behind each descriptor that fdatasync was called on, in order, while it was open.
struct SyncedFile {
  dev_t device;
  ino_t inode;
};
std::vector<SyncedFile> synced;
// The error the next call fails with, as a failing disk or a full network file system makes it.
int next_sync_error = 0;

}  // namespace

extern "C" int fdatasync(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) == 0) synced.push_back({status.st_dev, status.st_ino});
  if (next_sync_error != 0) {
    errno = std::exchange(next_sync_error, 0);
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

namespace {

using testing_support::TempDir;

class DataSync : public ::testing::Test {
 protected:
  void SetUp() override {
    synced.clear();
    next_sync_error = 0;
    dir.write_file("zorbl.cfg", "abc");
  }
  struct stat file_status() const {
    struct stat status {};
    ::stat((dir / "zorbl.cfg").c_str(), &status);
    return status;
  }
  // The error number of the close, or none.
  std::optional<std::uint8_t> write_and_close(const std::string& bytes) {
    console::FileTable files(host);
    files.open_binary((dir / "zorbl.cfg").string(), 1);
    files.write_at(1, 2, bytes);
    try {
      files.close_file(1);
    } catch (const console::Failure& failure) {
      return failure.error_number;
    }
    return std::nullopt;
  }

  TempDir dir;
  host::PosixFiles host;
};

TEST_F(DataSync, TheWrittenFileIsSyncedBeforeItIsClosed) {
  EXPECT_EQ(write_and_close("#"), std::nullopt);
  const struct stat status = file_status();
  ASSERT_EQ(synced.size(), 1u);
  EXPECT_EQ(synced[0].device, status.st_dev);
  EXPECT_EQ(synced[0].inode, status.st_ino);
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "a#c");
}

TEST_F(DataSync, AFileOnlyReadHasNothingToSync) {
  console::FileTable files(host);
  files.open_for_reading((dir / "zorbl.cfg").string(), 1);
  EXPECT_EQ(files.read_at(1, 1, 3), "abc");
  files.close_file(1);
  EXPECT_TRUE(synced.empty());
}

// Data that did not reach the disk is a failed write, with the report's message for it; the file is
// closed all the same.
TEST_F(DataSync, AFailedSyncIsAFailedWrite) {
  struct Case {
    int error;
    std::uint8_t error_number;
  };
  for (const Case c : {Case{EIO, console::error::device_io_error}, Case{ENOSPC, console::error::disk_full},
                       Case{EDQUOT, console::error::disk_full}}) {
    synced.clear();
    next_sync_error = c.error;
    const int before = ::open("/dev/null", O_RDONLY);
    ::close(before);
    EXPECT_EQ(write_and_close("#"), c.error_number) << c.error;
    EXPECT_EQ(synced.size(), 1u);
    const int after = ::open("/dev/null", O_RDONLY);
    ::close(after);
    EXPECT_EQ(after, before) << "the descriptor stays open";
  }
}

}  // namespace
