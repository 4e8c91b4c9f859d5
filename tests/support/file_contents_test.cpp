// The support's reading and writing of whole files: every byte both ways, and a file that cannot be
// read or written is an error that names it and the reason, never an empty text that a check
// could take for the file.

#include "tests/support/file_contents.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/unprivileged.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::file_contents;
using testing_support::TempDir;
using testing_support::write_file_contents;

// Every byte value over and over, `size` bytes in all.
std::string every_byte(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

// The reading ends at the first short read: the lengths around its buffer of 16 KiB are its edges.
TEST(FileContents, EveryByteComesBackAtEveryLength) {
  TempDir dir;
  for (const std::size_t size : {0, 1, 16383, 16384, 16385, 32768, 100000}) {
    SCOPED_TRACE(size);
    const std::string bytes = every_byte(size);
    write_file_contents(dir / "file", bytes);
    EXPECT_EQ(fs::file_size(dir / "file"), size);
    EXPECT_TRUE(file_contents(dir / "file") == bytes);
  }
}

TEST(FileContents, AWriteReplacesTheWholeFile) {
  TempDir dir;
  write_file_contents(dir / "file", "a longer text");
  write_file_contents(dir / "file", "short");
  EXPECT_EQ(file_contents(dir / "file"), "short");
}

// What the error of a refused read or write says: the path and the system's reason.
std::string refusal(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error) + " (errno " + std::to_string(error) + ")";
}

// The error that `action` throws, or a note that it threw none.
std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no error";
}

struct Refused {
  const char* name;
  std::function<std::string(const TempDir&)> action;  // the error it throws
  std::function<std::string(const TempDir&)> expected;
};

void PrintTo(const Refused& refused, std::ostream* out) {
  *out << refused.name;
}

class FileContentsRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(FileContentsRefused, IsAnErrorThatNamesThePathAndTheReason) {
  TempDir dir;
  EXPECT_EQ(GetParam().action(dir), GetParam().expected(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileContentsRefused,
    ::testing::Values(
        Refused{"a missing file",
                [](const TempDir& d) { return error_of([&] { file_contents(d / "missing"); }); },
                [](const TempDir& d) { return refusal("cannot open", d / "missing", ENOENT); }},
        Refused{"a directory", [](const TempDir& d) { return error_of([&] { file_contents(d.path()); }); },
                [](const TempDir& d) { return refusal("cannot read", d.path(), EISDIR); }},
        Refused{
            "a file in a missing directory",
            [](const TempDir& d) { return error_of([&] { write_file_contents(d / "no" / "file", "x"); }); },
            [](const TempDir& d) { return refusal("cannot create", d / "no" / "file", ENOENT); }},
        // The bytes wait in the stream's buffer: the full disk refuses them when it is flushed.
        Refused{"a full disk",
                [](const TempDir&) { return error_of([] { write_file_contents("/dev/full", "x"); }); },
                [](const TempDir&) { return refusal("cannot write", "/dev/full", ENOSPC); }}),
    [](const ::testing::TestParamInfo<Refused>& info) {
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A file that this user may not read, as the write-only game file of the editor's checks is: the
// read is refused instead of coming back empty.
TEST(FileContents, AFileThisUserMayNotReadIsRefused) {
  TempDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  write_file_contents(dir / "file", "secret");
  fs::permissions(dir / "file", fs::perms(0222));
  const fs::path file = dir / "file";
  const testing_support::ChildResult result = testing_support::in_child([&] {
    if (!testing_support::become_unprivileged()) {
      throw testing_support::Unavailable{"cannot become the unprivileged user"};
    }
    if (::access(file.c_str(), R_OK) == 0) throw testing_support::Unavailable{"this user reads any file"};
    return error_of([&] { file_contents(file); });
  });
  testing_support::expect_child_result(result, refusal("cannot open", file, EACCES));
}

}  // namespace
