// The patch of the game's file, run whole on the memory host over a real file system in a
// temporary working directory: the byte that changes and nothing else, the file in capitals, and
// every failure the editor can meet on Linux by its exact report line. Checks that change the
// process (its user, its limits, its mounts) run in a child process.

#include "editor/config_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/setting_editor.hpp"
#include "tests/support/byte_patch.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/memory_host.hpp"
#include "tests/support/report_line.hpp"
#include "tests/support/skips.hpp"
#include "tests/support/source_line.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/unprivileged.hpp"

namespace {

namespace fs = std::filesystem;
using console::Console;
using testing_support::ChildResult;
using testing_support::expect_child_result;
using testing_support::file_contents;
using testing_support::in_child;
using testing_support::outcome_text;
using testing_support::TempDir;
using testing_support::Unavailable;
using testing_support::with_byte;

// The lines of the calls in editor/config_file.cpp that the report's address names, as the
// source file has them now.
std::uint16_t open_call_line() {
  static const std::uint16_t line =
      testing_support::source_line_of("editor/config_file.cpp", "con.open_binary(");
  return line;
}
std::uint16_t write_call_line() {
  static const std::uint16_t line =
      testing_support::source_line_of("editor/config_file.cpp", "con.write_at(");
  return line;
}

// The call of config_file.cpp on `line`.
console::CallSite config_file_call(std::uint16_t line) {
  return {console::CallSite::module_of("config_file.cpp"), line};
}

// The report line for `message` at the call of config_file.cpp on `line`, without line breaks.
std::string report_text(const std::string& message, std::uint16_t line) {
  return testing_support::report_text(message, config_file_call(line));
}

struct Patch {
  std::int32_t position;
  std::uint8_t byte;
};

// What a run left on redirected standard output, and its exit status, as one text: a child process
// hands it back as it is.
std::string ended_normally() {
  return outcome_text(testing_support::ended_normally());
}
std::string failed_with(const std::string& message, std::uint16_t line) {
  return outcome_text(testing_support::failed_with(message, config_file_call(line)));
}

// One run of the editor's patches on the memory host, in the current directory.
std::string run_patches(const std::vector<Patch>& patches) {
  return outcome_text(testing_support::run_on_memory_host([&](Console& c) {
    for (const Patch& patch : patches) editor::patch_setting(c, patch.position, patch.byte);
  }));
}

// --- in a child process ----------------------------------------------------------------------

std::string error_text(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Makes the child an ordinary user, so that file permissions apply to it (the user nobody when the
// tests run as root), and makes sure that they deny it the access `mode` (R_OK, W_OK) to `path`.
void become_unprivileged_without(const char* path, int mode) {
  if (!testing_support::become_unprivileged()) {
    throw Unavailable{error_text("cannot become the unprivileged user 65534")};
  }
  if (::access(path, mode) == 0) throw Unavailable{"file permissions do not apply to this user"};
}

void write_text_file(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

// Gives the child a mount namespace of its own (inside a user namespace of its own when it may not
// have one otherwise) and mounts a small tmpfs with `options` on `where`, then enters it.
void enter_small_tmpfs(const fs::path& where, const std::string& options) {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      throw Unavailable{error_text("mounting is not allowed here: no mount namespace")};
    }
    write_text_file("/proc/self/setgroups", "deny");
    write_text_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    write_text_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    throw Unavailable{error_text("mounting is not allowed here: mounts cannot be made private")};
  }
  if (::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    throw Unavailable{error_text("mounting a tmpfs is not allowed here")};
  }
  fs::current_path(where);
}

void remount_read_only(const fs::path& where) {
  if (::mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    throw Unavailable{error_text("remounting read-only is not allowed here")};
  }
}

// Fills the file system of the current directory until it refuses another block.
void fill_file_system() {
  const int fd = ::open("filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error(error_text("cannot create the filler"));
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

std::string file_length(const std::string& name) {
  std::error_code error;
  const auto size = fs::file_size(name, error);
  return error ? "no file" : "length " + std::to_string(size);
}

// --- the byte that changes -------------------------------------------------------------------

struct FieldPatch {
  std::int32_t position;
  std::size_t offset;
  std::uint8_t byte;
};

void PrintTo(const FieldPatch& patch, std::ostream* out) {
  *out << "patch_setting(" << patch.position << ", " << int(patch.byte) << ")";
}

class PatchOnTheSample : public ::testing::TestWithParam<FieldPatch> {};

TEST_P(PatchOnTheSample, ChangesExactlyThatByte) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  dir.write_file("zorbl.cfg", sample);
  const FieldPatch& patch = GetParam();
  EXPECT_EQ(run_patches({{patch.position, patch.byte}}), ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), with_byte(sample, patch.offset, patch.byte));
}

INSTANTIATE_TEST_SUITE_P(Fields, PatchOnTheSample,
                         ::testing::Values(FieldPatch{editor::field::track, 2174, 3},
                                           FieldPatch{editor::field::track, 2174, 5},
                                           FieldPatch{editor::field::league, 2170, 2},
                                           FieldPatch{editor::field::league, 2170, 3},
                                           FieldPatch{editor::field::hog_count, 2242, 17},
                                           FieldPatch{editor::field::hog_count, 2242, 0},
                                           FieldPatch{editor::field::hog_count, 2242, 255},
                                           FieldPatch{editor::field::hog_count, 2242, 254},
                                           FieldPatch{editor::field::race_type, 2396, 3},
                                           FieldPatch{editor::field::race_type, 2396, 0}));

TEST(PatchSetting, TwoPatchesInOneRunChangeBoth) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  dir.write_file("zorbl.cfg", sample);
  EXPECT_EQ(run_patches({{editor::field::track, 4}, {editor::field::hog_count, 99}}), ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), with_byte(with_byte(sample, 2174, 4), 2242, 99));
}

TEST(PatchSetting, ShortFileGrowsToTheField) {
  TempDir dir(true);
  const std::string start(100, 'x');
  dir.write_file("zorbl.cfg", start);
  EXPECT_EQ(run_patches({{editor::field::hog_count, 17}}), ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), start + std::string(2142, '\0') + "\x11");
}

TEST(PatchSetting, MissingFileIsCreatedWithTheByteLast) {
  TempDir dir(true);
  EXPECT_EQ(run_patches({{editor::field::league, 2}}), ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), std::string(2170, '\0') + "\x02");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"zorbl.cfg"});
}

// --- letter case -----------------------------------------------------------------------------

TEST(PatchSetting, FileInCapitalsIsPatchedAndNoSecondFileAppears) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  dir.write_file("ZORBL.CFG", sample);
  EXPECT_EQ(run_patches({{editor::field::track, 2}, {editor::field::race_type, 3}}), ended_normally());
  EXPECT_EQ(dir.read_file("ZORBL.CFG"), with_byte(with_byte(sample, 2174, 2), 2396, 3));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"ZORBL.CFG"});
}

// Of several spellings the first in byte order is used, whatever order the directory lists them in.
TEST(PatchSetting, OfSeveralSpellingsTheFirstInByteOrder) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  for (const char* name : {"zORBL.CFG", "Zorbl.Cfg", "ZORBL.CFG", "ZORBL.cfg"}) dir.write_file(name, sample);
  EXPECT_EQ(run_patches({{editor::field::track, 1}}), ended_normally());
  EXPECT_EQ(dir.read_file("ZORBL.CFG"), with_byte(sample, 2174, 1));
  for (const char* name : {"zORBL.CFG", "Zorbl.Cfg", "ZORBL.cfg"})
    EXPECT_EQ(dir.read_file(name), sample) << name;
}

TEST(PatchSetting, ExactSpellingComesBeforeOtherCases) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  dir.write_file("zorbl.cfg", sample);
  dir.write_file("ZORBL.CFG", sample);
  EXPECT_EQ(run_patches({{editor::field::track, 1}}), ended_normally());
  EXPECT_EQ(dir.read_file("zorbl.cfg"), with_byte(sample, 2174, 1));
  EXPECT_EQ(dir.read_file("ZORBL.CFG"), sample);
}

// --- what stands under the name --------------------------------------------------------------

TEST(PatchSetting, DirectoryOfThatNameIsPathFileAccessError) {
  for (const char* name : {"zorbl.cfg", "ZORBL.CFG"}) {
    SCOPED_TRACE(name);
    TempDir dir(true);
    fs::create_directory(dir / name);
    EXPECT_EQ(run_patches({{editor::field::track, 3}}),
              failed_with("Path/File access error", open_call_line()));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{name});
    EXPECT_TRUE(fs::is_empty(dir / name));
  }
}

struct NotAFile {
  const char* what;
  const char* name;  // the entry that stands for the game's file
  std::function<void(const TempDir&)> make;
};

void PrintTo(const NotAFile& entry, std::ostream* out) {
  *out << entry.what;
}

class NotARegularFile : public ::testing::TestWithParam<NotAFile> {};

// Nothing is written to a device, a pipe or a socket, nothing is created beside it, and the pipe
// does not hold the program.
TEST_P(NotARegularFile, IsDeviceUnavailable) {
  TempDir dir(true);
  const NotAFile& entry = GetParam();
  entry.make(dir);
  const std::vector<std::string> before = dir.entries();
  const auto type_before = fs::status(dir / entry.name).type();
  // A reader held open on a pipe sees whatever would be written to it.
  const int reader = ::open(entry.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);

  EXPECT_EQ(run_patches({{editor::field::track, 3}}), failed_with("Device unavailable", open_call_line()));
  EXPECT_EQ(dir.entries(), before);
  EXPECT_EQ(fs::status(dir / entry.name).type(), type_before);
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  if (reader >= 0) {
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
  }
}

void make_fifo(const fs::path& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path;
}

void make_socket(const fs::path& path) {
  const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.string().size() + 1);
  EXPECT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(sock);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    ::testing::Values(
        NotAFile{"a link to /dev/null", "zorbl.cfg",
                 [](const TempDir& d) { fs::create_symlink("/dev/null", d / "zorbl.cfg"); }},
        NotAFile{"a pipe", "zorbl.cfg", [](const TempDir& d) { make_fifo(d / "zorbl.cfg"); }},
        NotAFile{"a link to a pipe", "zorbl.cfg",
                 [](const TempDir& d) {
                   make_fifo(d / "pipe");
                   fs::create_symlink("pipe", d / "zorbl.cfg");
                 }},
        NotAFile{"a pipe in capitals", "ZORBL.CFG", [](const TempDir& d) { make_fifo(d / "ZORBL.CFG"); }},
        NotAFile{"a socket", "zorbl.cfg", [](const TempDir& d) { make_socket(d / "zorbl.cfg"); }}));

// A pipe that this user may only write to or only read from: the fallback reaches the access it
// has, and neither open waits for the other end. The modes deny the same to the owner as to
// everyone else, so they hold for the user nobody and for an ordinary user who owns the pipe.
TEST(PatchSetting, OneWayPipeDoesNotHold) {
  for (const mode_t mode : {mode_t{0222}, mode_t{0444}}) {
    SCOPED_TRACE(mode);
    TempDir dir(true);
    fs::permissions(dir.path(), fs::perms(0755));
    ASSERT_EQ(::mkfifo("zorbl.cfg", mode), 0);
    ASSERT_EQ(::chmod("zorbl.cfg", mode), 0);
    const ChildResult result = in_child([] {
      become_unprivileged_without("zorbl.cfg", R_OK | W_OK);
      return run_patches({{editor::field::track, 3}});
    });
    if (!expect_child_result(result, failed_with("Device unavailable", open_call_line()))) return;
  }
}

// --- where the program runs ------------------------------------------------------------------

// The name rules are about the name: the current directory may have characters and dots that a
// name may not, and be deeper than the host's limit for a whole path.
TEST(PatchSetting, WorksInAnOddlyNamedDirectory) {
  TempDir dir(true);
  fs::create_directory(dir / "Zorb+Games, v1.2.3; [copy]");
  fs::current_path(dir / "Zorb+Games, v1.2.3; [copy]");
  const std::string result = run_patches({{editor::field::track, 3}});
  fs::current_path(dir.path());
  EXPECT_EQ(result, ended_normally());
  EXPECT_EQ(dir.read_file("Zorb+Games, v1.2.3; [copy]/zorbl.cfg"), std::string(2174, '\0') + "\x03");
}

TEST(PatchSetting, WorksInADirectoryDeeperThanThePathLimit) {
  TempDir dir(true);
  const std::string level(200, 'd');
  int depth = 0;
  for (; depth * (level.size() + 1) <= 5000; ++depth) {
    fs::create_directory(level);
    fs::current_path(level);
  }
  const std::string result = run_patches({{editor::field::track, 3}});
  const std::string contents = file_contents("zorbl.cfg");
  // Taken down level by level: the whole path is too long for any one call.
  fs::remove("zorbl.cfg");
  for (int up = 0; up < depth; ++up) {
    fs::current_path("..");
    fs::remove(level);
  }
  EXPECT_EQ(result, ended_normally());
  EXPECT_EQ(contents, std::string(2174, '\0') + "\x03");
}

// --- refusals of the file system -------------------------------------------------------------

TEST(PatchSetting, RemovedWorkingDirectoryIsPathNotFound) {
  TempDir dir(true);
  fs::create_directory(dir / "gone");
  fs::current_path(dir / "gone");
  fs::remove(dir / "gone");
  const std::string result = run_patches({{editor::field::track, 3}});
  fs::current_path(dir.path());
  EXPECT_EQ(result, failed_with("Path not found", open_call_line()));
}

// A program runs from the file: the system lets it be read but not written while it runs, as
// another program holding it would on the PC.
TEST(PatchSetting, FileOfARunningProgramIsPermissionDenied) {
  TempDir dir(true);
  fs::copy_file("/bin/sleep", dir / "zorbl.cfg");
  fs::permissions(dir / "zorbl.cfg", fs::perms(0755));
  const std::string before = dir.read_file("zorbl.cfg");

  int started[2];
  ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    ::close(started[0]);
    ::execl("./zorbl.cfg", "sleep", "60", static_cast<char*>(nullptr));
    const char failed = 1;
    [[maybe_unused]] const ssize_t told = ::write(started[1], &failed, 1);
    ::_exit(127);
  }
  ::close(started[1]);
  char failed = 0;
  const bool ran = ::read(started[0], &failed, 1) == 0;  // the pipe closes at a successful exec
  ::close(started[0]);
  const int probe = ran ? ::open("zorbl.cfg", O_WRONLY | O_CLOEXEC) : -1;
  std::string result;
  if (ran && probe < 0) result = run_patches({{editor::field::track, 3}});
  if (probe >= 0) ::close(probe);
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);

  if (!ran) ZORBL_SKIP_LACKING("a program cannot be run from the temporary directory");
  if (probe >= 0) ZORBL_SKIP_ON_THIS_MACHINE(testing_support::MachineSkip::running_program_writable);
  EXPECT_EQ(result, failed_with("Permission denied", write_call_line()));
  EXPECT_EQ(dir.read_file("zorbl.cfg"), before);
}

TEST(PatchSetting, ReadOnlyFileOpensAndTheWriteIsRefused) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  dir.write_file("zorbl.cfg", sample);
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions(dir / "zorbl.cfg", fs::perms(0444));
  const ChildResult result = in_child([] {
    become_unprivileged_without("zorbl.cfg", W_OK);
    return run_patches({{editor::field::track, 3}});
  });
  if (!expect_child_result(result, failed_with("Path/File access error", write_call_line()))) return;
  EXPECT_EQ(dir.read_file("zorbl.cfg"), sample);
}

TEST(PatchSetting, WriteOnlyFileIsPatched) {
  TempDir dir(true);
  const std::string sample = testing_support::sample_config();
  dir.write_file("zorbl.cfg", sample);
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions(dir / "zorbl.cfg", fs::perms(0222));
  const ChildResult result = in_child([] {
    become_unprivileged_without("zorbl.cfg", R_OK);
    return run_patches({{editor::field::track, 3}});
  });
  if (!expect_child_result(result, ended_normally())) return;
  // The owner reads the result back: an ordinary user running the tests is that owner and has no
  // read permission either until it is given back.
  fs::permissions(dir / "zorbl.cfg", fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(dir.read_file("zorbl.cfg"), with_byte(sample, 2174, 3));
}

TEST(PatchSetting, CreationRefusedInAnUnwritableDirectory) {
  TempDir dir(true);
  fs::permissions(dir.path(), fs::perms(0555));
  const ChildResult result = in_child([] {
    become_unprivileged_without(".", W_OK);
    return run_patches({{editor::field::track, 3}});
  });
  if (!expect_child_result(result, failed_with("Path/File access error", open_call_line()))) return;
  EXPECT_TRUE(dir.entries().empty());
}

TEST(PatchSetting, NoFreeDescriptorIsPathFileAccessError) {
  TempDir dir(true);
  dir.write_file("zorbl.cfg", testing_support::sample_config());
  fs::create_directories(dir / "warm-up" / "zorbl.cfg");
  const ChildResult result = in_child([] {
    // The same report once while descriptors are left: the sanitizers check each kind of object
    // the first time they meet it, and need descriptors of their own to do so.
    fs::current_path("warm-up");
    const std::string warm_up = run_patches({{editor::field::track, 3}});
    fs::current_path("..");
    if (warm_up != failed_with("Path/File access error", open_call_line())) return "warm-up: " + warm_up;
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) throw Unavailable{error_text("cannot limit descriptors")};
    return run_patches({{editor::field::track, 3}});
  });
  expect_child_result(result, failed_with("Path/File access error", open_call_line()));
}

// The file size limit lies below the field: the write is refused whole, whether or not the
// process ignores the signal that such a write raises.
TEST(PatchSetting, FileSizeLimitIsDiskFull) {
  for (const bool signal_ignored : {true, false}) {
    SCOPED_TRACE(signal_ignored ? "SIGXFSZ ignored" : "SIGXFSZ as it comes");
    TempDir dir(true);
    const std::string sample = testing_support::sample_config();
    dir.write_file("zorbl.cfg", sample);
    const ChildResult result = in_child([&] {
      if (signal_ignored) std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{1000, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw Unavailable{error_text("cannot limit the file size")};
      return run_patches({{editor::field::track, 3}});
    });
    if (!expect_child_result(result, failed_with("Disk full", write_call_line()))) return;
    EXPECT_EQ(dir.read_file("zorbl.cfg"), sample);
  }
}

TEST(PatchSetting, FullFileSystemIsDiskFull) {
  TempDir dir(true);
  fs::create_directory(dir / "small");
  const ChildResult result = in_child([&] {
    enter_small_tmpfs(dir / "small", "size=64k");
    std::ofstream("zorbl.cfg").close();
    fill_file_system();
    return run_patches({{editor::field::track, 3}}) + "; " + file_length("zorbl.cfg");
  });
  expect_child_result(result, failed_with("Disk full", write_call_line()) + "; length 0");
}

// In a folder without the game's file, a full disk at the first write: the file the editor created
// for it is gone again, so that no empty file is left to read as the game's.
TEST(PatchSetting, FullFileSystemLeavesNoCreatedFileBehind) {
  TempDir dir(true);
  fs::create_directory(dir / "small");
  const ChildResult result = in_child([&] {
    enter_small_tmpfs(dir / "small", "size=64k");
    fill_file_system();
    return run_patches({{editor::field::track, 3}}) + "; " + file_length("zorbl.cfg");
  });
  expect_child_result(result, failed_with("Disk full", write_call_line()) + "; no file");
}

TEST(PatchSetting, NoRoomForAnotherEntryIsTooManyFiles) {
  TempDir dir(true);
  fs::create_directory(dir / "small");
  const ChildResult result = in_child([&] {
    enter_small_tmpfs(dir / "small", "size=64k,nr_inodes=1");
    return run_patches({{editor::field::track, 3}}) + "; " + file_length("zorbl.cfg");
  });
  expect_child_result(result, failed_with("Too many files", open_call_line()) + "; no file");
}

// A write-protected medium: the file opens for reading and the first write tells why it fails;
// a file that would have to be created there fails at once.
TEST(PatchSetting, ReadOnlyMediumIsPermissionDenied) {
  TempDir dir(true);
  fs::create_directory(dir / "small");
  const std::string sample = testing_support::sample_config();
  const ChildResult result = in_child([&] {
    enter_small_tmpfs(dir / "small", "size=64k");
    fs::create_directory("empty");
    testing_support::write_file_contents("zorbl.cfg", sample);
    remount_read_only(dir / "small");
    const std::string existing = run_patches({{editor::field::track, 3}});
    const bool unchanged = file_contents("zorbl.cfg") == sample;
    fs::current_path("empty");
    const std::string missing = run_patches({{editor::field::track, 3}});
    return existing + (unchanged ? "; unchanged; " : "; changed; ") + missing;
  });
  expect_child_result(result, failed_with("Permission denied", write_call_line()) + "; unchanged; " +
                                  failed_with("Permission denied", open_call_line()));
}

// --- the report on the console ---------------------------------------------------------------

// Whether the process holds `file` open, as /proc/self/fd shows it.
bool holds_open(const fs::path& file) {
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(entry.path(), error) == file && !error) return true;
  }
  return false;
}

// A display that keeps, with every picture, whether the game's file was open while it was shown
// and how many keys were still to come.
class WatchingDisplay final : public console::Display {
 public:
  WatchingDisplay(fs::path file, const testing_support::ScriptedKeys& keys)
      : file_(std::move(file)), keys_(keys) {}
  void present(const console::ConsoleState& state) override { keep(state); }
  void present_frame(const console::ConsoleState& state) override { keep(state); }

  struct Picture {
    console::ConsoleState state;
    bool file_open;
    std::size_t keys_left;
  };
  std::vector<Picture> pictures;

 private:
  void keep(const console::ConsoleState& state) {
    pictures.push_back({state, holds_open(file_), keys_.queue.size()});
  }
  fs::path file_;
  const testing_support::ScriptedKeys& keys_;
};

// A track typed at a prompt on row 1, then the patch fails at its write: the report stands on
// row 3, the closing prompt on row 5, and the file is closed by the time that prompt is shown.
std::string console_report_after_prompt() {
  const fs::path file = fs::canonical("zorbl.cfg");
  {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool seen = holds_open(file);
    ::close(fd);
    if (!seen) throw Unavailable{"/proc/self/fd does not show the files this process holds open"};
  }
  testing_support::MemoryRun memory;
  memory.flags.input_is_console = true;
  memory.flags.output_is_console = true;
  memory.keys.type("3\rx");
  WatchingDisplay display(file, memory.keys);
  Console con(console::HostPorts{display, memory.keys, memory.out, memory.files, memory.flags});
  const int status = con.run([](Console& c) {
    c.clear_screen();
    editor::patch_setting(c, editor::field::track,
                          editor::stored_byte(*editor::setting_of("1"), c.prompt_number("Track (1-5)? ")));
  });

  std::string seen;
  for (int row = 1; row <= 6; ++row)
    seen += testing_support::row_trimmed(display.pictures.back().state, row) + "\n";
  for (const auto& picture : display.pictures) {
    if (testing_support::row_trimmed(picture.state, 5) == "Hit any key to return to system") {
      seen += std::string("at the prompt: file ") + (picture.file_open ? "open" : "closed") + ", " +
              std::to_string(picture.keys_left) + " key to come\n";
      break;
    }
  }
  const auto& last = display.pictures.back().state;
  seen += "cursor " + std::to_string(last.cursor_row) + "," + std::to_string(last.cursor_column) + "; " +
          "standard output " + std::to_string(memory.out.text.size()) + " bytes; exit " +
          std::to_string(status);
  return seen;
}

std::string console_report(const std::string& report) {
  return "Track (1-5)? 3\n\n" + report + "\n\nHit any key to return to system\n\n" +
         "at the prompt: file closed, 1 key to come\ncursor 6,1; standard output 0 bytes; exit 1";
}

TEST(ConsoleReport, FailedWriteOfAReadOnlyFile) {
  TempDir dir(true);
  dir.write_file("zorbl.cfg", testing_support::sample_config());
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions(dir / "zorbl.cfg", fs::perms(0444));
  const ChildResult result = in_child([] {
    become_unprivileged_without("zorbl.cfg", W_OK);
    return console_report_after_prompt();
  });
  expect_child_result(result, console_report(report_text("Path/File access error", write_call_line())));
}

TEST(ConsoleReport, FailedWriteOfAFullDisk) {
  TempDir dir(true);
  dir.write_file("zorbl.cfg", testing_support::sample_config());
  const ChildResult result = in_child([] {
    const rlimit limit{1000, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw Unavailable{error_text("cannot limit the file size")};
    return console_report_after_prompt();
  });
  expect_child_result(result, console_report(report_text("Disk full", write_call_line())));
}

}  // namespace
