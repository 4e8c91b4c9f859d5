// The Win32 file services on a real file system (under wine here): opens that share reading and
// writing, one-byte writes at the position, the refusals of each cause, names as Windows has them.

#include "host/windows/windows_files.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"
#include "console/file_table.hpp"
#include "console/text.hpp"
#include "host/windows/wide_text.hpp"
#include "host/windows/win32.hpp"
#include "tests/support/skips.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using console::FileHost;
using console::FileRefusal;
using testing_support::TempDir;

// Gives the path with its directory, so that a test using it does not depend on the current
// directory.
std::string in(const TempDir& dir, const std::string& name) {
  return (dir / name).string();
}

// Another handle on the file, as the game would hold it: with the sharing given.
class HeldFile {
 public:
  // The share mode rules what other opens may ask for while this handle lives: read and write
  // sharing lets them in, 0 refuses them. OPEN_EXISTING makes no file, so the test has to write it
  // first; on failure the handle stays invalid and held() is false.
  HeldFile(const std::string& name, DWORD share) {
    handle_ = CreateFileW(host::wide_text(name).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(WindowsFiles, AByteWrittenAtItsPositionChangesNothingElse) {
  TempDir dir;
  // The bytes are all alike and differ from the one written, so a stray change anywhere shows when
  // the whole file is compared.
  const std::string original(2400, '\x11');
  dir.write_file("zorbl.cfg", original);
  host::WindowsFiles files;
  const auto opened = files.open_existing(in(dir, "zorbl.cfg"), FileHost::Access::read_write);
  ASSERT_EQ(opened.refusal, FileRefusal::none);
  EXPECT_EQ(files.seek(opened.handle, 2242), FileRefusal::none);
  const auto written = files.write(opened.handle, "\x07");
  EXPECT_EQ(written.refusal, FileRefusal::none);
  EXPECT_EQ(written.written, 1U);
  EXPECT_EQ(files.close(opened.handle), FileRefusal::none);
  std::string expected = original;
  expected[2242] = '\x7';
  EXPECT_EQ(dir.read_file("zorbl.cfg"), expected);
}

TEST(WindowsFiles, AWritePastTheEndGrowsTheFileWithZeros) {
  TempDir dir;
  host::WindowsFiles files;
  ASSERT_EQ(files.create(in(dir, "zorbl.cfg")).refusal, FileRefusal::none);
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "");
  const auto opened = files.open_existing(in(dir, "zorbl.cfg"), FileHost::Access::read_write);
  ASSERT_EQ(opened.refusal, FileRefusal::none);
  // A seek past the end of the empty file has to succeed; the one byte written there then leaves
  // 2174 zeros and itself, 2175 bytes in all.
  ASSERT_EQ(files.seek(opened.handle, 2174), FileRefusal::none);
  EXPECT_EQ(files.write(opened.handle, "\x03").written, 1U);
  files.close(opened.handle);
  EXPECT_EQ(dir.read_file("zorbl.cfg"), std::string(2174, '\0') + "\x03");
}

// The create says whether it made the file, so that only a file it made is removed after a failed
// write; the removal takes it away.
TEST(WindowsFiles, CreateSaysWhetherItMadeTheFileAndRemoveTakesItAway) {
  TempDir dir;
  host::WindowsFiles files;
  const auto made = files.create(in(dir, "zorbl.cfg"));
  EXPECT_EQ(made.refusal, FileRefusal::none);
  EXPECT_TRUE(made.created);
  // A file that is already there is no refusal for create; only the created flag tells the two
  // outcomes apart.
  const auto again = files.create(in(dir, "zorbl.cfg"));
  EXPECT_EQ(again.refusal, FileRefusal::none);
  EXPECT_FALSE(again.created) << "it was there";
  EXPECT_EQ(files.remove(in(dir, "zorbl.cfg")), FileRefusal::none);
  EXPECT_TRUE(dir.entries().empty());
}

TEST(WindowsFiles, ReadsAtTheFilePointer) {
  TempDir dir;
  dir.write_file("zorbl.cfg", "abcdef");
  host::WindowsFiles files;
  const auto opened = files.open_existing(in(dir, "zorbl.cfg"), FileHost::Access::read_only);
  ASSERT_EQ(opened.refusal, FileRefusal::none);
  ASSERT_EQ(files.seek(opened.handle, 2), FileRefusal::none);
  // From position 2 this takes cde and leaves the pointer at 5. The next read asks for 10 bytes
  // and gets the single one left, and a read at the end gives no bytes.
  EXPECT_EQ(files.read(opened.handle, 3).bytes, "cde");
  EXPECT_EQ(files.read(opened.handle, 10).bytes, "f");
  EXPECT_EQ(files.read(opened.handle, 10).bytes, "");
  files.close(opened.handle);
}

// Windows finds names without regard to case but keeps the case a file was made with, so the
// directory still lists the capitals after the write and the create.
TEST(WindowsFiles, TheGamesFileInCapitalsIsTheFile) {
  TempDir dir;
  dir.write_file("ZORBL.CFG", std::string(10, 'x'));
  host::WindowsFiles files;
  const auto opened = files.open_existing(in(dir, "zorbl.cfg"), FileHost::Access::read_write);
  ASSERT_EQ(opened.refusal, FileRefusal::none);
  files.seek(opened.handle, 0);
  files.write(opened.handle, "y");
  files.close(opened.handle);
  EXPECT_EQ(dir.read_file("ZORBL.CFG"), "y" + std::string(9, 'x'));
  EXPECT_EQ(files.create(in(dir, "zorbl.cfg")).refusal, FileRefusal::none)
      << "an entry in other case is there";
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"ZORBL.CFG"});
}

TEST(WindowsFiles, TheGameMayHoldTheFileOpenWhileTheByteIsWritten) {
  TempDir dir;
  dir.write_file("zorbl.cfg", "0123");
  // Declared after dir, so it is destroyed first and its handle is closed before the directory
  // object goes.
  const HeldFile game(in(dir, "zorbl.cfg"), FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(game.held());
  host::WindowsFiles files;
  const auto opened = files.open_existing(in(dir, "zorbl.cfg"), FileHost::Access::read_write);
  ASSERT_EQ(opened.refusal, FileRefusal::none);
  files.seek(opened.handle, 1);
  EXPECT_EQ(files.write(opened.handle, "X").refusal, FileRefusal::none);
  files.close(opened.handle);
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "0X23");
}

TEST(WindowsFiles, AFileHeldWithoutSharingIsASharingConflictInEveryAccess) {
  TempDir dir{true};
  dir.write_file("zorbl.cfg", "0123");
  const HeldFile game(in(dir, "zorbl.cfg"), 0);
  ASSERT_TRUE(game.held());
  host::WindowsFiles files;
  // Reading alone conflicts too, since a share mode of 0 grants other opens nothing.
  for (auto access :
       {FileHost::Access::read_write, FileHost::Access::write_only, FileHost::Access::read_only}) {
    EXPECT_EQ(files.open_existing(in(dir, "zorbl.cfg"), access).refusal, FileRefusal::sharing_conflict)
        << static_cast<int>(access);
  }
  // As the console reports it.
  console::FileTable table(files);
  try {
    // The name has no directory here, unlike in the opens above, so the refusal comes only if it
    // leads to the held file in the temporary directory.
    table.open_binary("zorbl.cfg", 1);
    ADD_FAILURE() << "the open should have been refused";
  } catch (const console::Failure& failure) {
    // A sharing conflict becomes permission_denied, whereas the write to a read-only file in a
    // later test becomes path_file_access_error.
    EXPECT_EQ(failure.error_number, console::error::permission_denied);
  }
}

TEST(WindowsFiles, RefusalsOfEachCause) {
  TempDir dir;
  CreateDirectoryW(host::wide_text(in(dir, "sub")).c_str(), nullptr);
  host::WindowsFiles files;
  // Each name is opened and later created, and the two answers may differ: sub is refused as a
  // directory when opened, yet create reports none for it.
  struct RefusalCase {
    std::string name;
    FileRefusal open;
    FileRefusal create;
  };
  // A device name counts with a directory before it, an extension after it and in small letters:
  // nul.cfg and lpt3.txt are refused just as CON is.
  const RefusalCase cases[] = {
      {in(dir, "missing.cfg"), FileRefusal::not_found, FileRefusal::none},
      {in(dir, "no-such-dir\\zorbl.cfg"), FileRefusal::path_not_found, FileRefusal::path_not_found},
      {in(dir, "sub"), FileRefusal::is_directory, FileRefusal::none},
      {in(dir, "nul.cfg"), FileRefusal::not_a_regular_file, FileRefusal::not_a_regular_file},
      {"CON", FileRefusal::not_a_regular_file, FileRefusal::not_a_regular_file},
      {in(dir, "COM1"), FileRefusal::not_a_regular_file, FileRefusal::not_a_regular_file},
      {in(dir, "lpt3.txt"), FileRefusal::not_a_regular_file, FileRefusal::not_a_regular_file},
  };
  for (const RefusalCase& c : cases) {
    const auto opened = files.open_existing(c.name, FileHost::Access::read_write);
    EXPECT_EQ(opened.refusal, c.open) << c.name;
    // No case expects its open to succeed; should one do so, its handle is released before the
    // creates.
    if (opened.refusal == FileRefusal::none) files.close(opened.handle);
  }
  // Creation comes last, so that the opens above found the names missing.
  for (const RefusalCase& c : cases) {
    EXPECT_EQ(files.create(c.name).refusal, c.create) << c.name;
  }
  // The device names opened the devices, never files of those names.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"missing.cfg", "sub"}));
}

TEST(WindowsFiles, AReadOnlyFileOpensForReadingAndRefusesTheWrite) {
  TempDir dir{true};
  dir.write_file("zorbl.cfg", "0123");
  const std::wstring name = host::wide_text(in(dir, "zorbl.cfg"));
  ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY));
  // Wine keeps the attribute as the file's Unix permissions, which do not hold for root.
  const HANDLE probe = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    ZORBL_SKIP_ON_THIS_MACHINE(testing_support::MachineSkip::wine_root_ignores_read_only);
  }
  host::WindowsFiles files;
  EXPECT_EQ(files.open_existing(in(dir, "zorbl.cfg"), FileHost::Access::read_write).refusal,
            FileRefusal::access_denied);
  console::FileTable table(files);
  // This open has to succeed although read_write access was refused just above, so the table must
  // settle for less than that. The refusal reaches the caller only at the write, which is why the
  // open stands outside the try block.
  table.open_binary("zorbl.cfg", 1);
  try {
    table.write_at(1, 2, console::Text(1, 'X'));
    ADD_FAILURE() << "the write should have been refused";
  } catch (const console::Failure& failure) {
    EXPECT_EQ(failure.error_number, console::error::path_file_access_error);
  }
  table.close_all();
  // Windows refuses to delete a file that has the read-only attribute, so it is cleared before the
  // test leaves the file behind.
  SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "0123");
}

TEST(WindowsFiles, AClosedHandleIsGoneAndItsNumberTakenAgain) {
  TempDir dir;
  dir.write_file("a", "1");
  host::WindowsFiles files;
  const auto first = files.open_existing(in(dir, "a"), FileHost::Access::read_only);
  ASSERT_EQ(first.refusal, FileRefusal::none);
  EXPECT_EQ(files.close(first.handle), FileRefusal::none);
  EXPECT_NE(files.close(first.handle), FileRefusal::none) << "a second close of the same handle";
  const auto second = files.open_existing(in(dir, "a"), FileHost::Access::read_only);
  // The number of a closed handle is refused until an open takes it again. From then on a stale
  // copy of it would name the newly opened file, so callers must drop a handle once it is closed.
  EXPECT_EQ(second.handle, first.handle);
  files.close(second.handle);
}

}  // namespace
