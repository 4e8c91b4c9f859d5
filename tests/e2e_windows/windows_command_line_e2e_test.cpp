// The Windows program's command line under wine: the settings written and shown without a screen in
// a game directory named outside the narrow code page, the refusals and the usage errors with their
// statuses, as on Linux; and what a Windows user gives it: /? for the help, a device's name, a folder
// whose name ends in a dot, the game's file dropped onto the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/config_file.hpp"
#include "tests/e2e_windows/wine_session.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace e2e_windows {
namespace {

using testing_support::ProgramRun;

// A directory whose name the ANSI code page cannot hold: it reaches the program only through the
// wide command line.
const std::string game_folder = "Игра ζ";

ProgramRun run_exe(const testing_support::TempDir& where, const std::vector<std::string>& arguments) {
  testing_support::ProgramOptions options;
  options.arguments = {ZORBL_WINDOWS_EXE};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.working_directory = where.path();
  options.environment = wine_environment();
  options.time_limit = std::chrono::milliseconds(60000);
  return testing_support::run_program(ZORBL_WINE, options);
}

// Standard output of a Windows program in text mode ends its lines with CR LF.
std::string without_carriage_returns(std::string text) {
  std::erase(text, '\r');
  return text;
}

class WindowsCommandLine : public ::testing::Test {
 protected:
  testing_support::TempDir where;
  void SetUp() override {
    std::filesystem::create_directory(where / game_folder);
    where.write_file(game_folder + "/zorbl.cfg", testing_support::sample_config());
  }
  std::string file() const { return where.read_file(game_folder + "/zorbl.cfg"); }
  std::uint8_t byte_at(std::int32_t position) const {
    return static_cast<std::uint8_t>(file().at(static_cast<std::size_t>(position - 1)));
  }
};

TEST_F(WindowsCommandLine, SetAndShowReachTheFileOfADirectoryNamedOutsideTheCodePage) {
  const ProgramRun set = run_exe(where, {"--set", "hogs=&H11", "league=GOLD", "race=bonus", game_folder});
  EXPECT_EQ(set.status, 0) << set.errors;
  EXPECT_EQ(set.output, "");
  EXPECT_EQ(byte_at(editor::field::hog_count), 17);
  EXPECT_EQ(byte_at(editor::field::league), 3);

  const ProgramRun show = run_exe(where, {"--show", game_folder});
  EXPECT_EQ(show.status, 0) << show.errors;
  EXPECT_EQ(without_carriage_returns(show.output), "track=3\nhogs=17\nleague=gold\nrace=bonus\n");
  EXPECT_EQ(where.entries(), std::vector<std::string>{game_folder})
      << "nothing made beside the game's folder";
}

// cmd's `set R=bonus & zorbl-edit --set race=%R%` gives the name with a blank behind it: the blanks
// around a choice's name are not part of it.
TEST_F(WindowsCommandLine, BlanksAroundAChoicesNameAreNotPartOfIt) {
  const ProgramRun set = run_exe(where, {"--set", "race=bonus ", "league= gold", "track=2 ", game_folder});
  EXPECT_EQ(set.status, 0) << set.errors;
  EXPECT_EQ(byte_at(editor::field::race_type), 3);
  EXPECT_EQ(byte_at(editor::field::league), 3);
  EXPECT_EQ(byte_at(editor::field::track), 2);
}

// A POSIX shell on Windows keeps the carriage return of each CR LF line of --show in the arguments
// that `--set $(zorbl-edit --show)` gives: each is taken as its line's end.
TEST_F(WindowsCommandLine, ShownLinesWithTheirCarriageReturnsAreTakenBack) {
  const ProgramRun set = run_exe(where, {"--set", "track=5", "HOGS=200", "League=gold", game_folder});
  ASSERT_EQ(set.status, 0) << set.errors;
  const ProgramRun show = run_exe(where, {"--show", game_folder});
  ASSERT_EQ(show.status, 0) << show.errors;
  ASSERT_EQ(show.output, "track=5\r\nhogs=200\r\nleague=gold\r\nrace=regular\r\n");

  where.write_file(game_folder + "/zorbl.cfg", testing_support::sample_config());
  std::vector<std::string> arguments = {"--set"};
  for (std::size_t from = 0, end; (end = show.output.find('\n', from)) != std::string::npos; from = end + 1)
    arguments.push_back(show.output.substr(from, end - from));
  arguments.push_back(game_folder);
  const ProgramRun back = run_exe(where, arguments);
  EXPECT_EQ(back.status, 0) << back.errors;
  EXPECT_EQ(byte_at(editor::field::track), 5);
  EXPECT_EQ(byte_at(editor::field::hog_count), 200);
  EXPECT_EQ(byte_at(editor::field::league), 3);
  EXPECT_EQ(byte_at(editor::field::race_type), 0);
}

// Where the output is what was asked for, a standard output that is not there is no success: closed
// at the start or a pipe whose reader has gone (Windows has no SIGPIPE), a write error.
TEST_F(WindowsCommandLine, LostOutputIsAWriteError) {
  using Output = testing_support::ProgramOptions::Output;
  for (const Output output : {Output::closed, Output::unread_pipe}) {
    for (const char* argument : {"--show", "--help", "--version"}) {
      testing_support::ProgramOptions options;
      options.arguments = {ZORBL_WINDOWS_EXE, argument};
      options.working_directory = where.path() / game_folder;
      options.environment = wine_environment();
      options.time_limit = std::chrono::milliseconds(60000);
      options.output = output;
      const ProgramRun run = testing_support::run_program(ZORBL_WINE, options);
      SCOPED_TRACE(std::string(argument) + (output == Output::closed ? " closed" : " unread pipe"));
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(without_carriage_returns(run.errors), "zorbl-edit: standard output: write error\n");
    }
  }
}

// The byte reaches the disk before the file is closed: in wine's trace of the program's calls, the
// handle that CreateFileW gave for the game's file is flushed (FlushFileBuffers) before it is closed.
TEST_F(WindowsCommandLine, TheWrittenFileIsFlushedBeforeItIsClosed) {
  testing_support::ProgramOptions options;
  options.arguments = {ZORBL_WINDOWS_EXE, "--set", "hogs=17", game_folder};
  options.working_directory = where.path();
  options.environment = wine_environment();
  options.environment["WINEDEBUG"] = "+relay";
  options.time_limit = std::chrono::milliseconds(60000);
  const ProgramRun run = testing_support::run_program(ZORBL_WINE, options);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(byte_at(editor::field::hog_count), 17);

  const std::string& trace = run.errors;
  const auto opened = trace.find("KERNEL32.CreateFileW(");
  const auto named = trace.find("L\"zorbl.cfg\"", opened);
  ASSERT_NE(named, std::string::npos) << "no CreateFileW of the game file in the trace";
  const std::string returned = "Ret  KERNEL32.CreateFileW() retval=";
  const auto handle_at = trace.find(returned, named);
  ASSERT_NE(handle_at, std::string::npos);
  const auto handle_from = handle_at + returned.size();
  const std::string handle = trace.substr(handle_from, trace.find(' ', handle_from) - handle_from);
  const auto flushed = trace.find("KERNEL32.FlushFileBuffers(" + handle + ")", handle_at);
  const auto closed = trace.find("KERNEL32.CloseHandle(" + handle + ")", handle_at);
  ASSERT_NE(closed, std::string::npos) << "the handle " << handle << " is never closed";
  EXPECT_LT(flushed, closed) << "the handle " << handle << " is closed without a flush";
}

// A write that fails at the first edit of a folder without the game's file: the file that --set
// created is removed again, and a file that was there keeps every byte. The failure comes from the
// file size limit (`ulimit -f 1`), with SIGXFSZ ignored, for wine does not survive the signal: wine
// reports the refused write as a device fault where Windows reports a full disk (ERROR_DISK_FULL,
// "Disk full", file_errors_test), so only the status and the file are checked here.
TEST_F(WindowsCommandLine, AFailedFirstWriteLeavesNoCreatedFileBehind) {
  std::filesystem::create_directory(where / "empty");
  std::filesystem::create_directory(where / "short");
  where.write_file("short/zorbl.cfg", "abc");
  for (const char* folder : {"empty", "short"}) {
    SCOPED_TRACE(folder);
    testing_support::ProgramOptions options;
    options.arguments = {"-c", "trap '' XFSZ && ulimit -f 1 && exec \"$WINE\" \"$PROGRAM\" --set hogs=7"};
    options.working_directory = where.path() / folder;
    options.environment = wine_environment();
    options.environment["WINE"] = ZORBL_WINE;
    options.environment["PROGRAM"] = ZORBL_WINDOWS_EXE;
    options.time_limit = std::chrono::milliseconds(60000);
    const ProgramRun run = testing_support::run_program("/bin/sh", options);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("zorbl-edit: zorbl.cfg: "), std::string::npos) << run.errors;
  }
  EXPECT_TRUE(std::filesystem::is_empty(where / "empty"));
  EXPECT_EQ(where.read_file("short/zorbl.cfg"), "abc");
}

// A device found where the game's file is looked for, in another letter case, is named as found.
TEST_F(WindowsCommandLine, ADeviceInAnotherLetterCaseIsNamedAsFound) {
  std::filesystem::remove(where / game_folder / "zorbl.cfg");
  std::filesystem::create_symlink("/dev/null", where / game_folder / "ZORBL.CFG");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--show", game_folder},
        std::vector<std::string>{"--set", "hogs=3", game_folder}}) {
    const ProgramRun run = run_exe(where, arguments);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(without_carriage_returns(run.errors),
              "zorbl-edit: ZORBL.CFG in '" + game_folder + "': Device unavailable\n");
  }
}

// One refusal or usage error: the arguments, the exit status, a part of the message.
struct Refusal {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string error_holds;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

class WindowsCommandLineRefusal : public WindowsCommandLine, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WindowsCommandLineRefusal, WritesNothingAndEndsWithItsStatus) {
  const Refusal& c = GetParam();
  const std::string before = file();
  const ProgramRun run = run_exe(where, c.arguments);
  EXPECT_EQ(run.status, c.status) << run.errors;
  EXPECT_NE(run.errors.find(c.error_holds), std::string::npos) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(file(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WindowsCommandLineRefusal,
    ::testing::Values(Refusal{"value_out_of_range",
                              {"--set", "hogs=17", "track=9", game_folder},
                              1,
                              "track is a number from 1 to 5"},
                      Refusal{"unknown_setting", {"--set", "speed=3", game_folder}, 2, "--help"},
                      Refusal{"unknown_option", {"--frobnicate"}, 2, "--help"},
                      Refusal{"radix_past_32_bits",
                              {"--set", "hogs=&H100000011", game_folder},
                              1,
                              "hogs='&H100000011' (Overflow): hogs is a number from 0 to\r\n  255"},
                      Refusal{"missing_directory", {"--show", "no such folder"}, 1, "no such folder"},
                      // A path's backslashes shown once, as typed; a control character escaped.
                      Refusal{"missing_path_as_typed",
                              {"--show", "Z:\\tmp\\nosuch\\"},
                              1,
                              "cannot enter the directory 'Z:\\tmp\\nosuch\\':"},
                      Refusal{"control_character_in_a_path",
                              {"--show", "C:\\x\x1b[2J"},
                              1,
                              "cannot enter the directory 'C:\\x\\x1B[2J':"},
                      // Characters that change unseen how the line is shown, escaped.
                      Refusal{"right_to_left_override",
                              {"--show",
                               "abc\xe2\x80\xae"
                               "fdp"},
                              1,
                              "cannot enter the directory 'abc\\xE2\\x80\\xAEfdp':"}),
    [](const auto& info) { return std::string(info.param.name); });

// The path of `path` as a Windows program under wine names it: the Unix root is drive Z:.
std::string windows_path(const std::filesystem::path& path) {
  std::string name = "Z:" + path.string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

// `/?` and `-?` are --help on Windows; the help fits an 80-column console and points to the texts
// beside the program.
TEST_F(WindowsCommandLine, SlashQuestionMarkAndDashQuestionMarkAreTheHelp) {
  for (const std::string asked : {"/?", "-?", "--help"}) {
    const ProgramRun run = run_exe(where, {asked});
    EXPECT_EQ(run.status, 0) << asked << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << asked;
    const std::string help = without_carriage_returns(run.output);
    EXPECT_TRUE(help.starts_with("Usage: zorbl-edit [DIRECTORY]\n")) << asked << ": " << help;
    EXPECT_TRUE(
        help.ends_with("See README.txt and zorbl-edit-manual.txt beside zorbl-edit.exe for the rest.\n"))
        << asked << ": " << help;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
}

// A device name as the directory is refused before anything else, with the words of the editor's
// report; the game's file is not touched.
class WindowsDeviceDirectory : public WindowsCommandLine,
                               public ::testing::WithParamInterface<std::string> {};

TEST_P(WindowsDeviceDirectory, IsDeviceUnavailableWithStatusOne) {
  const std::string before = file();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{GetParam()}, std::vector<std::string>{"--set", "hogs=9", GetParam()}}) {
    const ProgramRun run = run_exe(where, arguments);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("cannot enter the directory"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(": Device unavailable\r\n"), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "") << "nothing drawn";
  }
  EXPECT_EQ(file(), before);
  EXPECT_EQ(where.entries(), std::vector<std::string>{game_folder});
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsDeviceDirectory,
                         ::testing::Values("COM1", "NUL", "AUX", "nul.cfg", "NUL ", "\\\\.\\NUL", "CON",
                                           "CON.txt", "CONIN$", "lpt1\\"),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : info.param)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name + "_" + std::to_string(info.index);
                         });

// A folder whose name ends in a dot is reached as spelled only through \\?\; as the current folder
// Windows would read every name in it as its namesake's without the dot. Refused, and neither
// folder's file changes.
TEST_F(WindowsCommandLine, AFolderThatWindowsWouldTakeForItsNamesakeIsRefused) {
  std::filesystem::create_directory(where / "td");
  std::filesystem::create_directory(where / "td.");
  where.write_file("td/zorbl.cfg", testing_support::sample_config());
  where.write_file("td./zorbl.cfg", testing_support::sample_config());
  const std::string dotted = "\\\\?\\" + windows_path(where / "td.");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--set", "hogs=9", dotted}, std::vector<std::string>{"--show", dotted}}) {
    const ProgramRun run = run_exe(where, arguments);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("another folder in its place"), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "");
  }
  EXPECT_EQ(where.read_file("td/zorbl.cfg"), testing_support::sample_config());
  EXPECT_EQ(where.read_file("td./zorbl.cfg"), testing_support::sample_config());

  // The same folder with its namesake gone: still not the folder named.
  std::filesystem::remove_all(where / "td");
  const ProgramRun alone = run_exe(where, {"--set", "hogs=9", dotted});
  EXPECT_EQ(alone.status, 1) << alone.errors;
  EXPECT_EQ(where.read_file("td./zorbl.cfg"), testing_support::sample_config());
}

// The program started with a command line exactly as given (`program` its first word), as a Windows
// shell passes one; wine would quote Unix arguments its own way.
ProgramRun run_command_line(const testing_support::TempDir& where, const std::string& command_line) {
  testing_support::ProgramOptions options;
  options.arguments = {ZORBL_EXACT_COMMAND_LINE_EXE};
  options.working_directory = where.path();
  options.environment = wine_environment();
  options.environment["ZORBL_COMMAND_LINE"] = command_line;
  options.time_limit = std::chrono::milliseconds(60000);
  return testing_support::run_program(ZORBL_WINE, options);
}

// Windows PowerShell 5.1 passes a folder that Tab completed as "C:\Zorbl Game\": the backslash
// before the closing quote is the folder's, and the arguments after it are arguments of their own.
TEST_F(WindowsCommandLine, AQuotedFolderEndingInABackslashIsThatFolder) {
  std::filesystem::create_directory(where / "Zorbl Game");
  where.write_file("Zorbl Game/zorbl.cfg", testing_support::sample_config());
  const std::string program = "\"" + windows_path(ZORBL_WINDOWS_EXE) + "\"";
  const std::string folder = "\"" + windows_path(where / "Zorbl Game") + "\\\"";
  const ProgramRun set = run_command_line(where, program + " --set hogs=9 " + folder + " track=1");
  EXPECT_EQ(set.status, 0) << set.errors;
  const ProgramRun show = run_command_line(where, program + " --show " + folder);
  EXPECT_EQ(show.status, 0) << show.errors;
  EXPECT_EQ(without_carriage_returns(show.output), "track=1\nhogs=9\nleague=silver\nrace=regular\n");
}

// \\.\ before a drive's path reaches the folder through the device namespace: a folder, not a
// device.
TEST_F(WindowsCommandLine, AFolderThroughTheDeviceNamespaceIsAFolder) {
  const std::string folder = "\\\\.\\" + windows_path(where / game_folder);
  const ProgramRun show = run_exe(where, {"--show", folder});
  EXPECT_EQ(show.status, 0) << show.errors;
  EXPECT_EQ(without_carriage_returns(show.output), "track=3\nhogs=24\nleague=silver\nrace=regular\n");
}

// /show, /h, /help: options as other Windows programs spell theirs, where no folder of that name
// stands; a usage error that points to the help. A file that is not the game's, dropped onto the
// program, is neither a folder nor the game's file.
TEST_F(WindowsCommandLine, SlashWordsAndOtherFilesAreRefusedInTheirOwnWords) {
  for (const std::string word : {"/show", "/h", "/help"}) {
    const ProgramRun run = run_exe(where, {word});
    EXPECT_EQ(run.status, 2) << word;
    EXPECT_EQ(without_carriage_returns(run.errors),
              "zorbl-edit: unknown option '" + word + "', nor a folder; try 'zorbl-edit /?' or --help\n");
    EXPECT_EQ(run.output, "");
  }
  where.write_file("notes.txt", "track 3\n");
  const std::string dropped = windows_path(where / "notes.txt");
  const ProgramRun run = run_exe(where, {dropped});
  EXPECT_EQ(run.status, 1);
  // The message breaks at a blank where the path makes it longer than 79 columns.
  std::string message = without_carriage_returns(run.errors);
  for (std::size_t at; (at = message.find("\n  ")) != std::string::npos;) message.replace(at, 3, " ");
  EXPECT_EQ(message, "zorbl-edit: '" + dropped + "' is not a folder, nor the game's zorbl.cfg\n");
  EXPECT_EQ(where.read_file("notes.txt"), "track 3\n");
}

// Keys from a file that Windows PowerShell 5 wrote (`'217' > keys.txt`: UTF-16LE with a byte-order
// mark) or that holds UTF-8 behind a mark are the characters it holds: the hog count becomes 17.
TEST_F(WindowsCommandLine, KeysFromAFileWithAByteOrderMarkAreItsCharacters) {
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("217\r\n")) utf16 += std::string{c, '\0'};
  for (const std::string& keys : {utf16, std::string("\xEF\xBB\xBF"
                                                     "217\r\n")}) {
    where.write_file(game_folder + "/zorbl.cfg", testing_support::sample_config());
    where.write_file("keys.txt", keys);
    testing_support::ProgramOptions options;
    options.arguments = {"-c", "exec \"$WINE\" \"$PROGRAM\" \"$FOLDER\" < keys.txt"};
    options.working_directory = where.path();
    options.environment = wine_environment();
    options.environment["WINE"] = ZORBL_WINE;
    options.environment["PROGRAM"] = ZORBL_WINDOWS_EXE;
    options.environment["FOLDER"] = game_folder;
    options.time_limit = std::chrono::milliseconds(60000);
    const ProgramRun run = testing_support::run_program("/bin/sh", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(byte_at(editor::field::hog_count), 17);
  }
}

// Explorer gives the path of a file dropped onto the program: ZORBL.CFG stands for its folder.
TEST_F(WindowsCommandLine, TheGameFileDroppedOnTheProgramStandsForItsFolder) {
  std::filesystem::rename(where / game_folder / "zorbl.cfg", where / game_folder / "ZORBL.CFG");
  const std::string dropped = windows_path(where / game_folder / "ZORBL.CFG");
  const ProgramRun set = run_exe(where, {"--set", "hogs=21", dropped});
  EXPECT_EQ(set.status, 0) << set.errors;
  const ProgramRun show = run_exe(where, {"--show", dropped});
  EXPECT_EQ(show.status, 0) << show.errors;
  EXPECT_EQ(without_carriage_returns(show.output), "track=3\nhogs=21\nleague=silver\nrace=regular\n");
  EXPECT_EQ(where.entries(), std::vector<std::string>{game_folder});
  std::vector<std::string> in_folder;
  for (const auto& entry : std::filesystem::directory_iterator(where / game_folder))
    in_folder.push_back(entry.path().filename().string());
  EXPECT_EQ(in_folder, std::vector<std::string>{"ZORBL.CFG"}) << "the file named is the one written";
}

}  // namespace
}  // namespace e2e_windows
