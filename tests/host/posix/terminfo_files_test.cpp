// The terminfo entries of this machine, found where curses libraries find them and read without
// one: the legacy format (xterm, screen) and the one with 32-bit numbers (st-256color,
// xterm-direct, from Debian's ncurses-term), and the order of the directories searched.

#include "host/posix/terminfo_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "host/posix/terminal_facts.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace host {
namespace {

using testing_support::TempDir;

// The system's directories only.
std::vector<std::filesystem::path> system_only() {
  return terminfo_directories([](const char*) -> const char* { return nullptr; });
}

struct RealEntry {
  const char* name;
  bool bce;
  std::int32_t colours;
  bool direct_colour;  // RGB or Tc
};

TEST(TerminfoFiles, ReadsTheRealEntriesOfThisMachine) {
  const RealEntry entries[] = {
      {"xterm", true, 8, false},         {"xterm-256color", true, 256, false},    {"screen", false, 8, false},
      {"screen-bce", true, 8, false},    {"tmux-256color", false, 256, false},    {"linux", true, 8, false},
      {"st-256color", true, 256, false}, {"xterm-direct", true, 0x1000000, true},
  };
  for (const RealEntry& expected : entries) {
    const auto entry = find_terminfo(expected.name, system_only());
    ASSERT_TRUE(entry) << expected.name << " (Debian's ncurses-base and ncurses-term hold it)";
    EXPECT_EQ(entry->names.substr(0, entry->names.find('|')), expected.name);
    EXPECT_EQ(entry->flag("bce"), expected.bce) << expected.name;
    // colors is the 14th of the standard numbers.
    ASSERT_GT(entry->numbers.size(), 13U) << expected.name;
    EXPECT_EQ(entry->numbers[13], expected.colours) << expected.name;
    EXPECT_EQ(entry->flag("RGB") || entry->flag("Tc"), expected.direct_colour) << expected.name;
  }
}

TEST(TerminfoFiles, SearchesTheDirectoriesInTheirOrder) {
  const std::map<std::string, std::string> environment{
      {"TERMINFO", "/own"}, {"HOME", "/home/player"}, {"TERMINFO_DIRS", "/first::/last"}};
  const auto directories = terminfo_directories([&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
  const std::vector<std::filesystem::path> expected{
      "/own",          "/home/player/.terminfo", "/first", "/etc/terminfo",
      "/lib/terminfo", "/usr/share/terminfo",    "/last"};
  EXPECT_EQ(directories, expected);
  EXPECT_EQ(system_only(),
            (std::vector<std::filesystem::path>{"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}));
}

TEST(TerminfoFiles, TakesTheFirstEntryFoundUnderItsLetterOrItsHexadecimalFolder) {
  TempDir first, second;
  const std::string xterm = testing_support::file_contents("/lib/terminfo/x/xterm");
  const std::string screen = testing_support::file_contents("/lib/terminfo/s/screen");
  // "made-up" under the hexadecimal folder of 'm' in the first, under 'm' in the second.
  std::filesystem::create_directories(first.path() / "6d");
  testing_support::write_file_contents(first.path() / "6d" / "made-up", screen);
  std::filesystem::create_directories(second.path() / "m");
  testing_support::write_file_contents(second.path() / "m" / "made-up", xterm);
  const auto entry = find_terminfo("made-up", {first.path(), second.path()});
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->flag("bce")) << "the first directory's, screen's";

  // A file of that name that is no entry is passed over for the next directory's.
  testing_support::write_file_contents(first.path() / "6d" / "made-up", "not an entry");
  const auto next = find_terminfo("made-up", {first.path(), second.path()});
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->flag("bce")) << "the second directory's, xterm's";
}

TEST(TerminfoFiles, ANameThatIsNoPlainFileNameIsNeverLookedUp) {
  TempDir root;
  const std::string xterm = testing_support::file_contents("/lib/terminfo/x/xterm");
  std::filesystem::create_directories(root.path() / "x");
  testing_support::write_file_contents(root.path() / "x" / "xterm", xterm);
  std::filesystem::create_directories(root.path() / "in" / "x");
  ASSERT_TRUE(find_terminfo("xterm", {root.path()}));
  for (const char* name : {"", ".", "..", "x/xterm", "../x/xterm", "/lib/terminfo/x/xterm"}) {
    EXPECT_FALSE(find_terminfo(name, {root.path() / "in"})) << name;
  }
}

// What start-up keeps of an entry (bce, RGB, Tc, BE) is what the whole entry says, for every entry
// of this machine, and the same files are entries or not.
TEST(TerminfoFiles, TheSummaryOfEveryEntryOfThisMachineIsTheWholeEntrysDescription) {
  std::size_t entries = 0, direct = 0, pastes = 0;
  for (const char* root : {"/lib/terminfo", "/usr/share/terminfo", "/etc/terminfo"}) {
    std::error_code error;
    for (const auto& file : std::filesystem::recursive_directory_iterator(root, error)) {
      if (!file.is_regular_file()) continue;
      const std::string bytes = testing_support::file_contents(file.path());
      const auto whole = parse_terminfo(bytes);
      const auto summary = summarize_terminfo(bytes);
      ASSERT_EQ(whole.has_value(), summary.has_value()) << file.path();
      if (!whole) continue;
      ++entries;
      EXPECT_EQ(description_of(*summary), description_of(*whole)) << file.path();
      direct += summary->rgb || summary->tc_flag;
      pastes += summary->bracketed_paste;
    }
  }
  EXPECT_GT(entries, 100U) << "Debian's ncurses-base and ncurses-term";
  EXPECT_GT(direct, 0U) << "xterm-direct and the like";
  EXPECT_GT(pastes, 0U);
}

// The search passes over what is no entry of at most 64 KiB (a directory of the name, a larger
// file, a file cut short) for the next candidate, and the summary's search finds the entry that the
// whole entry's search finds.
TEST(TerminfoFiles, PassesOverWhatIsNoEntryAndFindsTheSameEntryEitherWay) {
  TempDir first, second, third, fourth;
  const std::string screen = testing_support::file_contents("/lib/terminfo/s/screen");
  const std::string xterm = testing_support::file_contents("/lib/terminfo/x/xterm");
  std::filesystem::create_directories(first.path() / "m" / "made-up");
  std::filesystem::create_directories(second.path() / "m");
  testing_support::write_file_contents(second.path() / "m" / "made-up", xterm + std::string(64 * 1024, '\0'));
  std::filesystem::create_directories(third.path() / "6d");
  testing_support::write_file_contents(third.path() / "6d" / "made-up", screen.substr(0, screen.size() / 2));
  std::filesystem::create_directories(fourth.path() / "m");
  testing_support::write_file_contents(fourth.path() / "m" / "made-up", screen);
  std::filesystem::create_directories(fourth.path() / "6d");
  testing_support::write_file_contents(fourth.path() / "6d" / "made-up", xterm);
  const std::vector<std::filesystem::path> directories{first.path(), second.path(), third.path(),
                                                       fourth.path()};

  std::vector<std::size_t> sizes;
  EXPECT_TRUE(search_terminfo("made-up", directories, [&](std::string_view bytes) {
    sizes.push_back(bytes.size());
    return parse_terminfo(bytes).has_value();
  }));
  // The half of screen's entry, then screen's whole under the letter's folder of the last
  // directory; xterm's behind it is never read.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{screen.size() / 2, screen.size()}));
  const auto whole = find_terminfo("made-up", directories);
  const auto summary = find_terminfo_summary("made-up", directories);
  ASSERT_TRUE(whole);
  ASSERT_TRUE(summary);
  EXPECT_EQ(whole->names.substr(0, whole->names.find('|')), "screen");
  EXPECT_EQ(description_of(*summary), description_of(*whole));
  EXPECT_FALSE(summary->background_colour_erase) << "screen's";
  EXPECT_FALSE(find_terminfo_summary("made-up", {first.path(), second.path()}));
}

TEST(TerminfoFiles, APipeOfTheEntrysNameIsNotOpened) {
  TempDir root;
  std::filesystem::create_directories(root.path() / "p");
  ASSERT_EQ(::mkfifo((root.path() / "p" / "pipe").c_str(), 0600), 0);
  // Opening the pipe would wait for a writer for ever.
  EXPECT_FALSE(find_terminfo("pipe", {root.path()}));
}

}  // namespace
}  // namespace host
