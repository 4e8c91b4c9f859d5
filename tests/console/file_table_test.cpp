// Binary file access on a real file system in a temporary directory: the checks of the open in
// their order, positioned writes and growth, the short write, closes and reads.
// Each failure is checked by its report line on redirected standard output.

#include "console/file_table.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"
#include "host/posix/posix_files.hpp"
#include "tests/support/byte_patch.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/memory_host.hpp"
#include "tests/support/report_line.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/unprivileged.hpp"

namespace {

namespace fs = std::filesystem;
using console::CallSite;
using console::Console;
using testing_support::ended_normally;
using testing_support::RunOutcome;
using testing_support::TempDir;
using testing_support::with_byte;

// The site every operation of these tests is called from; its report line reads 1234:0056.
constexpr CallSite site{0x1234, 0x0056};

// One whole run on the memory host with the real files; the report goes to standard output.
RunOutcome run(const std::function<void(Console&)>& program) {
  return testing_support::run_on_memory_host(program);
}

RunOutcome failed_with(const std::string& message) {
  return testing_support::failed_with(message, site);
}

void expect_outcome(const RunOutcome& actual, const RunOutcome& expected) {
  EXPECT_EQ(actual.output, expected.output);
  EXPECT_EQ(actual.exit_status, expected.exit_status);
}

// How many descriptors the process holds, so that a refused open can be seen to keep none.
std::size_t open_descriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// --- open_binary -----------------------------------------------------------------------------

struct OpenCheck {
  std::string name;
  int file_number;
  std::string message;
};

void PrintTo(const OpenCheck& check, std::ostream* out) {
  *out << "open_binary(" << ::testing::PrintToString(check.name) << ", " << check.file_number << ")";
}

class OpenBinaryChecks : public ::testing::TestWithParam<OpenCheck> {};

TEST_P(OpenBinaryChecks, FailWithTheirMessageAndLeaveNothingBehind) {
  TempDir dir(true);
  const OpenCheck& check = GetParam();
  expect_outcome(run([&](Console& c) { c.open_binary(check.name, check.file_number, site); }),
                 failed_with(check.message));
  EXPECT_TRUE(dir.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    InTheirOrder, OpenBinaryChecks,
    ::testing::Values(
        // The empty name comes first, before the number.
        OpenCheck{"", 1, "Bad file name or number"}, OpenCheck{"", 0, "Bad file name or number"},
        // Device words with a colon, in any letter case, with or without more behind the colon.
        OpenCheck{"KYBD:", 1, "Device unavailable"}, OpenCheck{"scrn:", 1, "Device unavailable"},
        OpenCheck{"Cons:", 1, "Device unavailable"}, OpenCheck{"com1:", 1, "Device unavailable"},
        OpenCheck{"COM2:", 1, "Device unavailable"}, OpenCheck{"lpt1:printer", 1, "Device unavailable"},
        OpenCheck{"Lpt2:", 1, "Device unavailable"}, OpenCheck{"LPT3:x", 1, "Device unavailable"},
        OpenCheck{"pIpE:", 1, "Device unavailable"}, OpenCheck{"kybd:", 0, "Device unavailable"},
        // A drive letter names a drive this system does not have.
        OpenCheck{"c:zorbl.cfg", 1, "Device unavailable"}, OpenCheck{"A:", 1, "Device unavailable"},
        // Characters, wildcards and components of the name.
        OpenCheck{"zorbl.*", 1, "Bad file name"}, OpenCheck{"zorbl.cf?", 1, "Bad file name"},
        OpenCheck{"*", 0, "Bad file name"}, OpenCheck{"zo\"rbl.cfg", 1, "Bad file name"},
        OpenCheck{"zorbl+.cfg", 1, "Bad file name"}, OpenCheck{"zorbl,.cfg", 1, "Bad file name"},
        OpenCheck{"zorb:.cfg", 1, "Bad file name"}, OpenCheck{"zorbl;.cfg", 1, "Bad file name"},
        OpenCheck{"zorbl<.cfg", 1, "Bad file name"}, OpenCheck{"zorbl=.cfg", 1, "Bad file name"},
        OpenCheck{"zorbl>.cfg", 1, "Bad file name"}, OpenCheck{"zorbl[.cfg", 1, "Bad file name"},
        OpenCheck{"zorbl].cfg", 1, "Bad file name"}, OpenCheck{"zorbl|.cfg", 1, "Bad file name"},
        OpenCheck{"zorbl\x01.cfg", 1, "Bad file name"}, OpenCheck{"zorbl.cf\x1f", 1, "Bad file name"},
        OpenCheck{std::string("zorbl\0.cfg", 10), 1, "Bad file name"},
        OpenCheck{"zorbl\x7f.cfg", 1, "Bad file name"}, OpenCheck{"zorbl\x82.cfg", 1, "Bad file name"},
        OpenCheck{"zorbl.cfg.bak", 1, "Bad file name"}, OpenCheck{"a.b.c/zorbl.cfg", 1, "Bad file name"},
        OpenCheck{".../zorbl.cfg", 1, "Bad file name"}, OpenCheck{"/..", 1, "Bad file name"},
        OpenCheck{"/tmp/../../zorbl.cfg", 1, "Bad file name"},
        OpenCheck{"\\..\\zorbl.cfg", 1, "Bad file name"},
        // The file number, once the name has passed.
        OpenCheck{"zorbl.cfg", 0, "Bad file name or number"},
        OpenCheck{"zorbl.cfg", 256, "Bad file name or number"},
        OpenCheck{"zorbl.cfg", -1, "Bad file name or number"},
        OpenCheck{"zorbl.cfg", -32768, "Bad file name or number"},
        OpenCheck{"zorbl.cfg", 32767, "Bad file name or number"}));

TEST(OpenBinary, FileAlreadyOpenUnderThatNumber) {
  TempDir dir(true);
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.open_binary("zorbl.cfg", 1, site);
                 }),
                 failed_with("File already open"));
}

TEST(OpenBinary, NameIsCheckedBeforeFileAlreadyOpen) {
  TempDir dir(true);
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.open_binary("zorbl.*", 1, site);
                 }),
                 failed_with("Bad file name"));
}

TEST(OpenBinary, SameFileUnderTwoNumbers) {
  TempDir dir(true);
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.open_binary("zorbl.cfg", 255, site);
                   c.write_at(1, 1, "a", site);
                   c.write_at(255, 2, "b", site);
                 }),
                 ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "ab");
}

TEST(OpenBinary, ExistingFileKeepsLengthAndContents) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  ASSERT_EQ(sample.size(), 2400u);
  dir.write_file("zorbl.cfg", sample);
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.close_file(1, site);
                 }),
                 ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), sample);
}

TEST(OpenBinary, MissingFileIsCreatedEmpty) {
  TempDir dir(true);
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.close_file(1, site);
                 }),
                 ended_normally());
  ASSERT_TRUE(fs::is_regular_file(dir / "zorbl.cfg"));
  EXPECT_EQ(fs::file_size(dir / "zorbl.cfg"), 0u);
}

// The name rules look at the name only; separators of both kinds, "." and ".." and any depth pass.
TEST(OpenBinary, NamesThatPass) {
  TempDir dir(true);
  fs::path deep = "sub";
  for (int level = 0; level < 12; ++level) deep /= "directory-level-" + std::to_string(level);
  fs::create_directories(dir / deep);
  const std::string deep_name = (deep / "zorbl.cfg").string();
  ASSERT_GT(deep_name.size(), 129u);

  expect_outcome(run([&](Console& c) {
                   c.open_binary("./zorbl.cfg", 1, site);
                   c.write_at(1, 1, "1", site);
                   c.open_binary("sub\\..\\sub\\two.cfg", 2, site);
                   c.write_at(2, 1, "2", site);
                   c.open_binary(deep_name, 3, site);
                   c.write_at(3, 1, "3", site);
                 }),
                 ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "1");
  EXPECT_EQ(dir.read_file("sub/two.cfg"), "2");
  EXPECT_EQ(dir.read_file(deep_name), "3");
}

// Lengths are the host's: a component or a whole name too long for it, and a loop of links.
TEST(OpenBinary, NamesTheHostCannotTakeAreBadFileNames) {
  TempDir dir(true);
  std::string long_path;
  while (long_path.size() <= 4096) long_path += "a/";
  fs::create_symlink("zorbl.cfg", dir / "zorbl.cfg");

  for (const std::string& name : {std::string(300, 'z'), long_path + "zorbl.cfg", std::string("zorbl.cfg")}) {
    SCOPED_TRACE(name.substr(0, 40));
    expect_outcome(run([&](Console& c) { c.open_binary(name, 1, site); }), failed_with("Bad file name"));
  }
}

TEST(OpenBinary, MissingDirectoryOnTheWayIsPathNotFound) {
  TempDir dir(true);
  dir.write_file("plain", "x");
  for (const std::string name : {"nowhere/zorbl.cfg", "nowhere/deeper/zorbl.cfg", "plain/zorbl.cfg"}) {
    SCOPED_TRACE(name);
    expect_outcome(run([&](Console& c) { c.open_binary(name, 1, site); }), failed_with("Path not found"));
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"plain"});
}

TEST(OpenBinary, RefusedOpensKeepNoDescriptor) {
  TempDir dir(true);
  fs::create_directory(dir / "directory.cfg");
  ASSERT_EQ(::mkfifo((dir / "pipe.cfg").c_str(), 0666), 0);
  fs::create_symlink("/dev/null", dir / "null.cfg");
  const std::size_t before = open_descriptors();
  expect_outcome(run([](Console& c) { c.open_binary("directory.cfg", 1, site); }),
                 failed_with("Path/File access error"));
  expect_outcome(run([](Console& c) { c.open_binary("pipe.cfg", 1, site); }),
                 failed_with("Device unavailable"));
  expect_outcome(run([](Console& c) { c.open_binary("null.cfg", 1, site); }),
                 failed_with("Device unavailable"));
  EXPECT_EQ(open_descriptors(), before);
}

// --- the name in other letter case ----------------------------------------------------------

// An entry of the test directory: a file holding its own name, or a link to `link_to`.
struct Entry {
  std::string name;
  std::string link_to;
};

struct SpellingCase {
  std::string what;
  fs::perms directory_mode;  // 0777 may be listed; 0333 may be entered and written but not listed
  std::vector<Entry> entries;
  std::string written;  // the entry that takes the byte; empty when the open fails
  std::vector<std::string> entries_after;
};

void PrintTo(const SpellingCase& spelling, std::ostream* out) {
  *out << spelling.what;
}

constexpr auto listable = fs::perms(0777);
constexpr auto unlistable = fs::perms(0333);

class NameInOtherCase : public ::testing::TestWithParam<SpellingCase> {};

// The case's entries in `dir`, each file holding its name and writable by anyone, and the
// directory's mode.
void make_entries(const TempDir& dir, const SpellingCase& spelling) {
  for (const Entry& entry : spelling.entries) {
    if (entry.link_to.empty()) {
      dir.write_file(entry.name, entry.name);
      fs::permissions(dir / entry.name, fs::perms(0666));
    } else {
      fs::create_symlink(entry.link_to, dir / entry.name);
    }
  }
  fs::permissions(dir.path(), spelling.directory_mode);
}

// In the child: becomes the unprivileged user, for whom the directory's mode holds, or gives up.
void become_the_user_the_mode_holds_for(const SpellingCase& spelling) {
  if (!testing_support::become_unprivileged()) throw testing_support::Unavailable{"cannot change the user"};
  DIR* listing = ::opendir(".");
  const bool may_list = listing != nullptr;
  if (listing) ::closedir(listing);
  if (may_list != (spelling.directory_mode == listable))
    throw testing_support::Unavailable{"directory permissions do not apply to this user"};
}

// "zorbl.cfg" is opened and its first byte written, by the unprivileged user for whom the
// directory's mode holds; then each entry shows whether it took the byte.
TEST_P(NameInOtherCase, IsFoundOrCreatedOrRefused) {
  TempDir dir(true);
  const SpellingCase& spelling = GetParam();
  make_entries(dir, spelling);
  const testing_support::ChildResult result = testing_support::in_child([&] {
    become_the_user_the_mode_holds_for(spelling);
    return testing_support::outcome_text(run([](Console& c) {
      c.open_binary("zorbl.cfg", 1, site);
      c.write_at(1, 1, "#", site);
      c.close_file(1, site);
    }));
  });
  fs::permissions(dir.path(), fs::perms(0755));
  if (!testing_support::expect_child_result(
          result, testing_support::outcome_text(spelling.written.empty() ? failed_with("File not found")
                                                                         : ended_normally())))
    return;
  EXPECT_EQ(dir.entries(), spelling.entries_after);
  // A file that was there holds its name with the first byte written over; a new one the byte.
  for (const std::string& name : spelling.entries_after) {
    if (fs::is_symlink(dir / name)) continue;
    const bool was_there = std::any_of(spelling.entries.begin(), spelling.entries.end(),
                                       [&](const Entry& entry) { return entry.name == name; });
    const std::string expected = name != spelling.written ? name : was_there ? "#" + name.substr(1) : "#";
    EXPECT_EQ(dir.read_file(name), expected) << name;
  }
}

// The open names the entry it used, for the messages of the command line: its own spelling, be it
// a file or a link to nothing; the name as given where it stands or where none does.
TEST_P(NameInOtherCase, IsNamedAsFound) {
  TempDir dir(true);
  const SpellingCase& spelling = GetParam();
  make_entries(dir, spelling);
  const testing_support::ChildResult result = testing_support::in_child([&] {
    become_the_user_the_mode_holds_for(spelling);
    host::PosixFiles host;
    console::FileTable files(host);
    try {
      files.open_for_reading("zorbl.cfg", 1);
      files.close_file(1);
    } catch (const console::Failure&) {
    }
    return files.found_name();
  });
  fs::permissions(dir.path(), fs::perms(0755));
  const bool created = spelling.entries.empty() || spelling.written == "zorbl.cfg";
  testing_support::expect_child_result(result, created                    ? "zorbl.cfg"
                                               : spelling.written.empty() ? spelling.entries.front().name
                                                                          : spelling.written);
}

std::vector<SpellingCase> spelling_cases() {
  std::vector<SpellingCase> cases;
  for (const auto& [mode, where] : {std::pair{listable, "a listed"}, std::pair{unlistable, "an unlisted"}}) {
    const auto add = [&, mode = mode, where = where](const std::string& what, std::vector<Entry> entries,
                                                     std::string written, std::vector<std::string> after) {
      cases.push_back({what + " in " + where + " directory", mode, std::move(entries), std::move(written),
                       std::move(after)});
    };
    for (const char* spelled : {"ZORBL.CFG", "Zorbl.cfg", "Zorbl.Cfg", "zorbl.CFG", "ZORBL.cfg"})
      add(std::string("only ") + spelled, {{spelled, ""}}, spelled, {spelled});
    add("the name as spelled before other cases", {{"zorbl.cfg", ""}, {"ZORBL.CFG", ""}}, "zorbl.cfg",
        {"ZORBL.CFG", "zorbl.cfg"});
    // The first in byte order, whether the directory lists them or they are tried by name.
    add("of several spellings the first in byte order",
        {{"zorbl.CFG", ""}, {"Zorbl.cfg", ""}, {"ZORBL.CFG", ""}}, "ZORBL.CFG",
        {"ZORBL.CFG", "Zorbl.cfg", "zorbl.CFG"});
    add("no spelling at all", {}, "zorbl.cfg", {"zorbl.cfg"});
    // A link to nothing is a file that is not found, in any spelling; nothing is made beside it.
    add("a link to nothing as spelled", {{"zorbl.cfg", "nowhere"}}, "", {"zorbl.cfg"});
    add("a link to nothing in capitals", {{"ZORBL.CFG", "nowhere"}}, "", {"ZORBL.CFG"});
    add("a link to nothing in capitals before a file", {{"ZORBL.CFG", "nowhere"}, {"Zorbl.cfg", ""}}, "",
        {"ZORBL.CFG", "Zorbl.cfg"});
  }
  // A spelling that no archive makes is found only by the listing.
  cases.push_back(
      {"an odd spelling in a listed directory", listable, {{"zORBL.cFG", ""}}, "zORBL.cFG", {"zORBL.cFG"}});
  cases.push_back({"an odd spelling in an unlisted directory",
                   unlistable,
                   {{"zORBL.cFG", ""}},
                   "zorbl.cfg",
                   {"zORBL.cFG", "zorbl.cfg"}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Directories, NameInOtherCase, ::testing::ValuesIn(spelling_cases()));

// --- write_at --------------------------------------------------------------------------------

struct WriteCheck {
  int file_number;
  std::int32_t position;
  std::string message;
};

void PrintTo(const WriteCheck& check, std::ostream* out) {
  *out << "write_at(" << check.file_number << ", " << check.position << ")";
}

class WriteAtChecks : public ::testing::TestWithParam<WriteCheck> {};

// File number 1 is open; the position is tested before the number.
TEST_P(WriteAtChecks, FailWithTheirMessageAndChangeNothing) {
  TempDir dir(true);
  dir.write_file("zorbl.cfg", "abc");
  const WriteCheck& check = GetParam();
  expect_outcome(run([&](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.write_at(check.file_number, check.position, "x", site);
                 }),
                 failed_with(check.message));
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "abc");
}

INSTANTIATE_TEST_SUITE_P(
    InTheirOrder, WriteAtChecks,
    ::testing::Values(WriteCheck{1, 0, "Bad record number"}, WriteCheck{1, -1, "Bad record number"},
                      WriteCheck{1, std::numeric_limits<std::int32_t>::min(), "Bad record number"},
                      WriteCheck{2, 0, "Bad record number"}, WriteCheck{0, -1, "Bad record number"},
                      WriteCheck{2, 1, "Bad file name or number"},
                      WriteCheck{0, 1, "Bad file name or number"},
                      WriteCheck{256, 1, "Bad file name or number"},
                      WriteCheck{-1, 1, "Bad file name or number"}));

TEST(WriteAt, ReplacesBytesAtThePositionOnly) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  dir.write_file("zorbl.cfg", sample);
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.write_at(1, 1, "A", site);
                   c.write_at(1, 10, "xyz", site);
                   c.write_at(1, 2400, std::string(1, '\0'), site);
                   c.close_file(1, site);
                 }),
                 ended_normally());
  std::string expected = with_byte(sample, 0, 'A');
  expected.replace(9, 3, "xyz");
  expected = with_byte(expected, 2399, '\0');
  EXPECT_EQ(dir.read_file("zorbl.cfg"), expected);
}

TEST(WriteAt, EmptyTextDoesNothing) {
  TempDir dir(true);
  dir.write_file("zorbl.cfg", "abc");
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.write_at(1, 5000, "", site);
                   c.close_file(1, site);
                 }),
                 ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "abc");
}

TEST(WriteAt, PastTheEndGrowsWithZeroBytes) {
  TempDir dir(true);
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.write_at(1, 2175, "\x03", site);
                   c.close_file(1, site);
                 }),
                 ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), std::string(2174, '\0') + "\x03");
}

// The last position there is: the offset does not overflow on its way to the host.
TEST(WriteAt, LastPositionOfAll) {
  TempDir dir(true);
  constexpr std::int32_t last = std::numeric_limits<std::int32_t>::max();
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.write_at(1, last, "z", site);
                   c.close_file(1, site);
                 }),
                 ended_normally());
  EXPECT_EQ(fs::file_size(dir / "zorbl.cfg"), static_cast<std::uintmax_t>(last));
  const int fd = ::open((dir / "zorbl.cfg").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  char byte = 0;
  EXPECT_EQ(::pread(fd, &byte, 1, last - 1), 1);
  ::close(fd);
  EXPECT_EQ(byte, 'z');
}

// A write that the file size limit cuts short: in a child, so that the limit stays there. What
// was written stays, the number is free at once, and the failure is "Disk full".
TEST(WriteAt, ShortWriteClosesTheFileAndFreesTheNumber) {
  TempDir dir(true);
  dir.write_file("zorbl.cfg", "");
  const testing_support::ChildResult result = testing_support::in_child([] {
    const rlimit limit{100, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
    host::PosixFiles files;
    console::FileTable table(files);
    const std::size_t before = open_descriptors();
    table.open_binary("zorbl.cfg", 1);
    std::string seen;
    try {
      table.write_at(1, 100, "ab");
      seen = "written whole";
    } catch (const console::Failure& failure) {
      seen = failure.error_number == console::error::disk_full ? "disk full" : "another failure";
    }
    seen += table.is_open(1) ? "; still open" : "; closed";
    seen += open_descriptors() == before ? "; no descriptor kept" : "; a descriptor kept";
    table.open_binary("zorbl.cfg", 1);  // the number is free again
    return seen + "; opened again";
  });
  testing_support::expect_child_result(result, "disk full; closed; no descriptor kept; opened again");
  EXPECT_EQ(dir.read_file("zorbl.cfg"), std::string(99, '\0') + "a");
}

// The first write to a file that the open created meets a full medium (here the file size limit,
// which an ordinary user may set, below the field): the file is removed again, so that no empty
// game file is left for the next run to read. A file that was there keeps every byte, be it empty.
TEST(WriteAt, AFailedFirstWriteRemovesTheFileTheOpenCreated) {
  struct Start {
    const char* title;
    std::optional<std::string> bytes;  // none: no file at the start
    std::string at_the_end;            // the file's bytes after the failure, or "no file"
  };
  const Start starts[] = {
      {"no file", std::nullopt, "no file"},
      {"an empty file", "", ""},
      {"a short file", "abc", "abc"},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.title);
    TempDir dir(true);
    if (start.bytes) dir.write_file("zorbl.cfg", *start.bytes);
    const testing_support::ChildResult result = testing_support::in_child([] {
      const rlimit limit{1000, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
      host::PosixFiles files;
      console::FileTable table(files);
      table.open_binary("zorbl.cfg", 1);
      try {
        table.write_at(1, 2243, "\x11");
      } catch (const console::Failure& failure) {
        return failure.error_number == console::error::disk_full ? std::string("disk full")
                                                                 : "another failure";
      }
      return std::string("written");
    });
    testing_support::expect_child_result(result, "disk full");
    EXPECT_EQ(fs::exists(dir / "zorbl.cfg") ? dir.read_file("zorbl.cfg") : "no file", start.at_the_end);
    EXPECT_EQ(dir.entries(), start.at_the_end == "no file" ? std::vector<std::string>{}
                                                           : std::vector<std::string>{"zorbl.cfg"});
  }
}

// --- close_file ------------------------------------------------------------------------------

TEST(CloseFile, FreeNumbersAreLeftAlone) {
  TempDir dir(true);
  expect_outcome(run([](Console& c) {
                   for (int number : {1, 0, 255, 256, -1}) c.close_file(number, site);
                   c.open_binary("zorbl.cfg", 1, site);
                   c.close_file(1, site);
                   c.close_file(1, site);
                 }),
                 ended_normally());
}

TEST(CloseFile, FreesTheNumberAndTheDescriptor) {
  TempDir dir(true);
  const std::size_t before = open_descriptors();
  expect_outcome(run([&](Console& c) {
                   for (int turn = 0; turn < 3; ++turn) {
                     c.open_binary("zorbl.cfg", 1, site);
                     c.write_at(1, turn + 1, std::string(1, static_cast<char>('a' + turn)), site);
                     c.close_file(1, site);
                     EXPECT_EQ(open_descriptors(), before);
                   }
                 }),
                 ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), "abc");
}

// The files still open at a fatal report are closed by it.
TEST(CloseFile, ReportClosesOpenFiles) {
  TempDir dir(true);
  const std::size_t before = open_descriptors();
  expect_outcome(run([](Console& c) {
                   c.open_binary("zorbl.cfg", 1, site);
                   c.open_binary("other.cfg", 7, site);
                   c.write_at(3, 1, "x", site);
                 }),
                 failed_with("Bad file name or number"));
  EXPECT_EQ(open_descriptors(), before);
}

// --- open_for_reading and read_at ------------------------------------------------------------

// The error number a file operation fails with; 0 when it does not fail.
std::uint8_t failure_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const console::Failure& failure) {
    return failure.error_number;
  }
  return 0;
}

TEST(OpenForReading, MissingFileIsFileNotFoundAndNeverCreated) {
  TempDir dir(true);
  host::PosixFiles host;
  console::FileTable files(host);
  EXPECT_EQ(failure_of([&] { files.open_for_reading("zorbl.cfg", 1); }), console::error::file_not_found);
  EXPECT_FALSE(files.is_open(1));
  EXPECT_TRUE(dir.entries().empty());
}

TEST(OpenForReading, ChecksTheNameAndTheNumberAsOpenBinaryDoes) {
  TempDir dir(true);
  dir.write_file("zorbl.cfg", "x");
  host::PosixFiles host;
  console::FileTable files(host);
  EXPECT_EQ(failure_of([&] { files.open_for_reading("", 1); }), console::error::bad_file_name_or_number);
  EXPECT_EQ(failure_of([&] { files.open_for_reading("KYBD:", 1); }), console::error::device_unavailable);
  EXPECT_EQ(failure_of([&] { files.open_for_reading("zorbl.*", 1); }), console::error::bad_file_name);
  EXPECT_EQ(failure_of([&] { files.open_for_reading("zorbl.cfg", 0); }),
            console::error::bad_file_name_or_number);
  files.open_for_reading("zorbl.cfg", 1);
  EXPECT_EQ(failure_of([&] { files.open_for_reading("zorbl.cfg", 1); }), console::error::file_already_open);
  files.close_all();
}

TEST(ReadAt, BytesFromThePositionAsFarAsTheFileGoes) {
  TempDir dir(true);
  dir.write_file("ZORBL.CFG", "abcdef");
  host::PosixFiles host;
  console::FileTable files(host);
  // The name matches the file in capitals, as the open for writing does.
  files.open_for_reading("zorbl.cfg", 1);
  EXPECT_EQ(files.read_at(1, 1, 1), "a");
  EXPECT_EQ(files.read_at(1, 3, 2), "cd");
  EXPECT_EQ(files.read_at(1, 5, 10), "ef");
  EXPECT_EQ(files.read_at(1, 7, 1), "");
  EXPECT_EQ(files.read_at(1, 2397, 1), "");
  EXPECT_EQ(failure_of([&] { files.read_at(1, 0, 1); }), console::error::bad_record_number);
  EXPECT_EQ(failure_of([&] { files.read_at(2, 1, 1); }), console::error::bad_file_name_or_number);
  // Opened for reading, the file takes no write, and stays as it was.
  EXPECT_EQ(failure_of([&] { files.write_at(1, 1, "z"); }), console::error::path_file_access_error);
  files.close_file(1);
  EXPECT_FALSE(files.is_open(1));
  EXPECT_EQ(dir.read_file("ZORBL.CFG"), "abcdef");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"ZORBL.CFG"});
}

}  // namespace
