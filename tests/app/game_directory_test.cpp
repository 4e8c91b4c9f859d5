// The game's directory that an argument names, on a real file system: a directory as it is, the
// game's file (a file dropped onto the program) as its folder, and the file that the editor would not
// use refused.

#include "app/game_directory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/skips.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string path_in(const TempDir& where, const std::string& name) {
  return (where / name).string();
}

TEST(GameDirectory, ADirectoryIsItself) {
  const TempDir where;
  EXPECT_EQ(app::game_directory_of(where.path().string()).directory, where.path().string());
  EXPECT_EQ(app::game_directory_of("no such folder").directory, "no such folder");
}

TEST(GameDirectory, TheGameFileInAnyLetterCaseIsItsFolder) {
  for (const std::string name : {"zorbl.cfg", "ZORBL.CFG", "Zorbl.Cfg"}) {
    const TempDir where;
    where.write_file(name, testing_support::sample_config());
    const app::GameDirectory game = app::game_directory_of(path_in(where, name));
    EXPECT_EQ(game.fault, "") << name;
    EXPECT_TRUE(fs::equivalent(game.directory, where.path())) << name << ": " << game.directory;
  }
}

TEST(GameDirectory, TheGameFileWithoutAFolderIsTheCurrentDirectory) {
  const TempDir where(true);
  where.write_file("ZORBL.CFG", "");
  const app::GameDirectory game = app::game_directory_of("ZORBL.CFG");
  EXPECT_EQ(game.fault, "");
  EXPECT_EQ(game.directory, ".");
}

// (On Windows another file is refused in words of its own, below.)
TEST(GameDirectory, AnyOtherFileOrADirectoryNamedAsTheGameFileIsItself) {
  const TempDir where;
  where.write_file("notes.txt", "");
  where.write_file("zorbl.cfg.bak", "");
  fs::create_directory(where / "sub");
  fs::create_directory(where / "sub" / "zorbl.cfg");
  for (const std::string name : {"notes.txt", "zorbl.cfg.bak", "sub/zorbl.cfg", "zorbl.cfg"}) {
    const app::GameDirectory game =
        app::game_directory_of(path_in(where, name), host::CommandLineConventions::posix);
    EXPECT_EQ(game.directory, path_in(where, name));
    EXPECT_EQ(game.fault, "");
  }
}

// Where letter case tells files apart, the editor opens zorbl.cfg as spelled before any other
// spelling: another spelling named stands for a file the editor would not touch.
TEST(GameDirectory, AnotherSpellingBesideTheGameFileIsRefused) {
  const TempDir where;
  where.write_file("zorbl.cfg", "the editor's");
  where.write_file("ZORBL.CFG", "another");
  if (where.read_file("zorbl.cfg") != "the editor's")
    ZORBL_SKIP_ON_THIS_MACHINE(testing_support::MachineSkip::letter_case_ignored);

  const app::GameDirectory other = app::game_directory_of(path_in(where, "ZORBL.CFG"));
  EXPECT_NE(other.fault.find("would not use"), std::string::npos) << other.fault;
  EXPECT_NE(other.fault.find("name the directory"), std::string::npos) << other.fault;

  const app::GameDirectory exact = app::game_directory_of(path_in(where, "zorbl.cfg"));
  EXPECT_EQ(exact.fault, "");
  EXPECT_TRUE(fs::equivalent(exact.directory, where.path()));
}

}  // namespace

namespace {

using host::CommandLineConventions;

// On Windows /show, /h or /help is an option spelled as other Windows programs spell theirs, unless
// a folder of that name stands there (on the current drive's root); elsewhere it is a path as any.
TEST(GameDirectory, OnWindowsASlashWordThatIsNoFolderIsAFaultOfTheCommandLine) {
  for (const std::string word : {"/show", "/h", "/help", "/set", "/no-such-option"}) {
    const app::GameDirectory game = app::game_directory_of(word, CommandLineConventions::windows);
    EXPECT_TRUE(game.usage) << word;
    EXPECT_EQ(game.fault, "unknown option '" + word + "', nor a folder; try 'zorbl-edit /?' or --help");
    const app::GameDirectory posix = app::game_directory_of(word, CommandLineConventions::posix);
    EXPECT_EQ(posix.fault, "") << word;
    EXPECT_EQ(posix.directory, word);
  }
  // A folder of that name is a folder; a path with more than a word is a path.
  for (const std::string path : {"/tmp", "/tmp/", "/no/such/folder", "/"}) {
    const app::GameDirectory game = app::game_directory_of(path, CommandLineConventions::windows);
    EXPECT_EQ(game.fault, "") << path;
    EXPECT_FALSE(game.usage) << path;
  }
}

// A file that is not the game's, dropped onto the program: neither a folder nor the game's file,
// said in those words on Windows rather than as the system's reason for not entering it.
TEST(GameDirectory, OnWindowsAnotherFileIsNeitherAFolderNorTheGamesFile) {
  const TempDir where(true);
  where.write_file("notes.txt", "");
  where.write_file("zorbl.cfg.bak", "");
  for (const std::string name : {"notes.txt", "zorbl.cfg.bak"}) {
    const app::GameDirectory game = app::game_directory_of(name, CommandLineConventions::windows);
    EXPECT_EQ(game.fault, "'" + name + "' is not a folder, nor the game's zorbl.cfg");
    EXPECT_FALSE(game.usage);
    EXPECT_EQ(app::game_directory_of(name, CommandLineConventions::posix).fault, "") << name;
  }
}

}  // namespace
