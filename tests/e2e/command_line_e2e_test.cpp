// The command line of the real program, run without a terminal in fresh directories: each argument
// list gives its exit status, its standard output and standard error, and leaves the game file as
// expected, byte for byte; nothing ever lands outside the game's directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.hpp"
#include "app/message_width.hpp"
#include "editor/config_file.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/skips.hpp"
#include "tests/support/started_programs.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Stands in an argument list for the path of the game's directory, alone or at the start of a path
// in it: the program then runs in another, empty directory, which must stay empty. In the expected
// errors, it stands for the path.
const std::string game = "{game}";

const std::string help_hint = "; try 'zorbl-edit --help'\n";

// The sample file's settings as --show prints them.
const std::string sample_shown = "track=3\nhogs=24\nleague=silver\nrace=regular\n";

using Change = std::pair<std::int32_t, std::uint8_t>;

struct Case {
  Case(std::string title, std::vector<std::string> arguments, int status, std::string output,
       std::string errors)
      : title(std::move(title)),
        arguments(std::move(arguments)),
        status(status),
        output(std::move(output)),
        errors(std::move(errors)) {}
  Case writes(std::vector<Change> fields) && {
    changes = std::move(fields);
    return std::move(*this);
  }
  Case from(std::optional<std::string> bytes, std::string name = editor::config_file_name) && {
    start = std::move(bytes);
    file_name = std::move(name);
    return std::move(*this);
  }
  Case with(std::function<void(const TempDir&)> set_up) && {
    prepare = std::move(set_up);
    return std::move(*this);
  }

  std::string title;
  std::vector<std::string> arguments;
  int status = 0;
  std::string output;
  std::string errors;
  // The fields written; the file is otherwise unchanged (a missing one created, and grown with
  // zero bytes to the furthest field).
  std::vector<Change> changes;
  // The game file at the start: its bytes, or none; and its name.
  std::optional<std::string> start = testing_support::sample_config();
  std::string file_name = editor::config_file_name;
  // Anything else to set up in the game's directory, before the program runs.
  std::function<void(const TempDir&)> prepare;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.title;
}

std::string with_changes(std::string bytes, const std::vector<Change>& changes) {
  for (const auto& [position, value] : changes) {
    if (bytes.size() < static_cast<std::size_t>(position))
      bytes.resize(static_cast<std::size_t>(position), '\0');
    bytes[static_cast<std::size_t>(position - 1)] = static_cast<char>(value);
  }
  return bytes;
}

std::string sample_with(const std::vector<Change>& changes) {
  return with_changes(testing_support::sample_config(), changes);
}

Case refused(std::string title, std::string argument, std::string message) {
  return Case(std::move(title), {"--set", "track=2", std::move(argument)}, 1, "",
              "zorbl-edit: refused " + message);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The columns a line takes on a terminal: one for each UTF-8 character.
std::size_t columns_of(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(
      line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, GivesItsStatusOutputAndFile) {
  const Case& c = GetParam();
  TempDir game_dir;
  TempDir elsewhere;
  if (c.start) game_dir.write_file(c.file_name, *c.start);
  if (c.prepare) c.prepare(game_dir);
  const std::vector<std::string> entries_before = game_dir.entries();

  testing_support::ProgramOptions options;
  bool names_game = false;
  for (const std::string& argument : c.arguments) {
    const bool in_game = argument.starts_with(game);
    names_game = names_game || in_game;
    options.arguments.push_back(in_game ? game_dir.path().string() + argument.substr(game.size()) : argument);
  }
  options.working_directory = names_game ? elsewhere.path() : game_dir.path();
  const testing_support::ProgramRun run =
      testing_support::run_program(testing_support::edit_program(), options);

  std::string errors = c.errors;
  if (const auto at = errors.find(game); at != std::string::npos)
    errors.replace(at, game.size(), game_dir.path().string());

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.output, c.output);
  // Every message line fits an 80-column console or terminal: a longer message is broken at a blank.
  EXPECT_EQ(run.errors, app::fit_to_width(errors));
  for (const std::string& line : lines_of(run.errors))
    EXPECT_LE(columns_of(line), app::message_columns) << line;
  EXPECT_TRUE(elsewhere.entries().empty());

  std::vector<std::string> entries_after = entries_before;
  if (!c.start && !c.changes.empty()) {
    entries_after.push_back(c.file_name);
    std::sort(entries_after.begin(), entries_after.end());
  }
  EXPECT_EQ(game_dir.entries(), entries_after);
  if (c.start || !c.changes.empty()) {
    const std::string expected = with_changes(c.start.value_or(""), c.changes);
    const std::string actual = game_dir.read_file(c.file_name);
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected) << "the file's bytes differ";
  }
}

using editor::field::hog_count;
using editor::field::league;
using editor::field::race_type;
using editor::field::track;

INSTANTIATE_TEST_SUITE_P(
    Usage, CommandLine,
    ::testing::Values(
        Case("help", {"--help"}, 0, app::usage_text(), ""),
        Case("help_short", {"-h"}, 0, app::usage_text(), ""),
        Case("help_before_a_fault", {"--help", "--bogus"}, 0, app::usage_text(), ""),
        Case("help_among_settings", {"--set", "track=9", "-h"}, 0, app::usage_text(), ""),
        Case("version", {"--version"}, 0, "zorbl-edit " ZORBL_VERSION "\n", ""),
        Case("fault_before_help", {"--bogus", "--help"}, 2, "",
             "zorbl-edit: unknown option '--bogus'" + help_hint),
        Case("unknown_short_option", {"-x"}, 2, "", "zorbl-edit: unknown option '-x'" + help_hint),
        Case("set_without_value", {"--set"}, 2, "",
             "zorbl-edit: --set needs NAME=VALUE behind it" + help_hint),
        Case("set_without_equals", {"--set", "track"}, 2, "",
             "zorbl-edit: --set takes NAME=VALUE, not 'track'" + help_hint),
        Case("unknown_setting", {"--set", "colour=3"}, 2, "",
             "zorbl-edit: unknown setting 'colour' (the settings are track, hogs, league or race)" +
                 help_hint),
        Case("unknown_setting_after_a_good_one", {"--set", "track=2", "Hoggs=3"}, 2, "",
             "zorbl-edit: unknown setting 'Hoggs' (the settings are track, hogs, league or race)" +
                 help_hint),
        Case("control_characters_are_shown_escaped", {"--set", "tr\x1b[2Jck=1"}, 2, "",
             "zorbl-edit: unknown setting 'tr\\x1B[2Jck' (the settings are track, hogs, league or race)" +
                 help_hint),
        Case("second_directory", {"a", "b"}, 2, "",
             "zorbl-edit: a second directory 'b' (the first is 'a')" + help_hint),
        Case("show_and_set", {"--show", "--set", "track=1"}, 2, "",
             "zorbl-edit: --show and --set cannot be used together" + help_hint),
        Case("value_for_a_flag", {"--show=x"}, 2, "",
             "zorbl-edit: option '--show' takes no value" + help_hint),
        Case("usage_fault_creates_nothing", {"--set", "hogs=3", "--bogus"}, 2, "",
             "zorbl-edit: unknown option '--bogus'" + help_hint)
            .from(std::nullopt)),
    [](const auto& info) { return info.param.title; });

INSTANTIATE_TEST_SUITE_P(
    Show, CommandLine,
    ::testing::Values(
        Case("long_file", {"--show"}, 0, sample_shown, ""),
        Case("upper_case_file", {"--show"}, 0, sample_shown, "")
            .from(testing_support::sample_config(), "ZORBL.CFG"),
        // 2,200 bytes: the track and the league are in it, the hog count and the race type past its end.
        Case("short_file", {"--show"}, 0,
             "track=3\nhogs=? (past the end of the file)\nleague=silver\nrace=? (past the end of the file)\n",
             "")
            .from(testing_support::sample_config().substr(0, 2200)),
        Case("empty_file", {"--show"}, 0,
             "track=? (past the end of the file)\nhogs=? (past the end of the file)\n"
             "league=? (past the end of the file)\nrace=? (past the end of the file)\n",
             "")
            .from(""),
        Case("bytes_no_choice_stores", {"--show"}, 0,
             "track=? (byte 9, not a valid choice)\nhogs=255\nleague=? (byte 0, not a valid choice)\n"
             "race=? (byte 1, not a valid choice)\n",
             "")
            .from(sample_with({{track, 9}, {hog_count, 255}, {league, 0}, {race_type, 1}})),
        Case("every_name", {"--show"}, 0, "track=5\nhogs=0\nleague=gold\nrace=bonus\n", "")
            .from(sample_with({{track, 5}, {hog_count, 0}, {league, 3}, {race_type, 3}})),
        Case("missing_file", {"--show"}, 1, "", "zorbl-edit: zorbl.cfg: File not found\n").from(std::nullopt),
        // A failure names the file as it was found, and the directory where one was named.
        Case("missing_file_in_a_named_directory", {"--show", game}, 1, "",
             "zorbl-edit: zorbl.cfg in '" + game + "': File not found\n")
            .from(std::nullopt),
        Case("upper_case_file_is_a_device", {"--show"}, 1, "", "zorbl-edit: ZORBL.CFG: Device unavailable\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_symlink("/dev/null", dir / "ZORBL.CFG"); }),
        // A FIFO as much as a device, and with --set as with --show: named as it was found.
        Case("upper_case_file_is_a_fifo", {"--show"}, 1, "", "zorbl-edit: ZORBL.CFG: Device unavailable\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { ::mkfifo((dir / "ZORBL.CFG").c_str(), 0644); }),
        Case("set_on_an_upper_case_fifo", {"--set", "hogs=3"}, 1, "",
             "zorbl-edit: ZORBL.CFG: Device unavailable\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { ::mkfifo((dir / "ZORBL.CFG").c_str(), 0644); }),
        Case("upper_case_link_to_nothing_in_a_named_directory", {game, "--show"}, 1, "",
             "zorbl-edit: ZORBL.CFG in '" + game + "': File not found\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_symlink("nowhere", dir / "ZORBL.CFG"); }),
        Case("directory_first", {game, "--show"}, 0, sample_shown, ""),
        Case("directory_after_the_end_of_options", {"--show", "--", game}, 0, sample_shown, ""),
        Case("missing_directory", {"--show", "no-such-directory"}, 1, "",
             "zorbl-edit: cannot enter the directory 'no-such-directory': No such file or directory\n"),
        Case("option_name_as_directory", {"--", "--show"}, 1, "",
             "zorbl-edit: cannot enter the directory '--show': No such file or directory\n"),
        Case("file_as_directory", {"--show", "notes.txt"}, 1, "",
             "zorbl-edit: cannot enter the directory 'notes.txt': Not a directory\n")
            .with([](const TempDir& dir) { dir.write_file("notes.txt", "track 3\n"); }),
        // A game file dropped onto the program stands for its folder.
        Case("game_file_names_its_directory", {"--show", "zorbl.cfg"}, 0, sample_shown, ""),
        Case("path_of_the_game_file", {"--show", game + "/ZORBL.CFG"}, 0, sample_shown, "")
            .from(testing_support::sample_config(), "ZORBL.CFG"),
        // A directory of that name is a directory like any other: the game's file is looked for in it.
        Case("path_of_a_directory_named_as_the_game_file", {"--show", game + "/zorbl.cfg"}, 1, "",
             "zorbl-edit: zorbl.cfg in '" + game + "/zorbl.cfg': File not found\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_directory(dir / "zorbl.cfg"); }),
        Case("game_file_is_a_directory", {"--show"}, 1, "", "zorbl-edit: zorbl.cfg: Path/File access error\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_directory(dir / "zorbl.cfg"); }),
        Case("game_file_is_a_device", {"--show"}, 1, "", "zorbl-edit: zorbl.cfg: Device unavailable\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_symlink("/dev/null", dir / "zorbl.cfg"); })),
    [](const auto& info) { return info.param.title; });

INSTANTIATE_TEST_SUITE_P(
    Set, CommandLine,
    ::testing::Values(
        Case("every_setting", {"--set", "track=3", "hogs=17", "league=gold", "race=bonus"}, 0, "", "")
            .writes({{track, 3}, {hog_count, 17}, {league, 3}, {race_type, 3}}),
        Case("each_after_its_own_option", {"--set", "track=1", "--set=hogs=200", "--set", "race=1"}, 0, "",
             "")
            .writes({{track, 1}, {hog_count, 200}, {race_type, 0}}),
        Case("names_in_any_case", {"--set", "league=Bronze", "race=REGULAR"}, 0, "", "")
            .writes({{league, 1}, {race_type, 0}}),
        Case("setting_names_in_any_case", {"--set", "TRACK=4", "Hogs=17", "LeAgUe=1", "RACE=bonus"}, 0, "",
             "")
            .writes({{track, 4}, {hog_count, 17}, {league, 1}, {race_type, 3}}),
        // --show's lines as a Windows program writes them, each ending in CR LF.
        Case("line_ends_of_shown_lines",
             {"--set", "track=5\r", "hogs=200\r", "league=gold\r", "race=bonus\r"}, 0, "", "")
            .writes({{track, 5}, {hog_count, 200}, {league, 3}, {race_type, 3}}),
        Case("last_of_the_same_setting", {"--set", "hogs=3", "hogs=4"}, 0, "", "").writes({{hog_count, 4}}),
        Case("as_the_prompt_scans", {"--set", "hogs= 1 7 ", "track=4.5", "league=&O3", "race=1.5"}, 0, "", "")
            .writes({{hog_count, 17}, {track, 4}, {league, 3}, {race_type, 3}}),
        Case("hexadecimal", {"--set", "hogs=&HFF"}, 0, "", "").writes({{hog_count, 255}}),
        // Blanks around a name are not part of it, as around a number (cmd's `set R=bonus & ...`).
        Case("blanks_around_names", {"--set", "race=bonus ", "league= gold", "track=2 "}, 0, "", "")
            .writes({{race_type, 3}, {league, 3}, {track, 2}}),
        // Blanks are a line the prompt reads as 0; an empty value is a slip, and writes nothing.
        Case("blank_value_is_zero", {"--set", "hogs= "}, 0, "", "").writes({{hog_count, 0}}),
        Case("empty_value_is_a_fault", {"--set", "track=1", "hogs="}, 2, "",
             "zorbl-edit: --set 'hogs=' has no value" + help_hint),
        Case("half_to_even", {"--set", "hogs=254.5"}, 0, "", "").writes({{hog_count, 254}}),
        Case("upper_case_file", {"--set", "track=5"}, 0, "", "")
            .writes({{track, 5}})
            .from(testing_support::sample_config(), "ZORBL.CFG"),
        Case("missing_file_is_created", {"--set", "league=2"}, 0, "", "")
            .writes({{league, 2}})
            .from(std::nullopt),
        Case("short_file_grows", {"--set", "hogs=9", "track=2"}, 0, "", "")
            .writes({{hog_count, 9}, {track, 2}})
            .from(testing_support::sample_config().substr(0, 2200)),
        Case("directory_last", {"--set", "hogs=9", game}, 0, "", "").writes({{hog_count, 9}}),
        Case("directory_between", {"--set", "hogs=9", game, "track=1"}, 0, "", "")
            .writes({{hog_count, 9}, {track, 1}}),
        Case("directory_first", {game, "--set", "race=bonus"}, 0, "", "").writes({{race_type, 3}}),
        Case("path_of_the_game_file", {"--set", "hogs=9", game + "/ZORBL.CFG"}, 0, "", "")
            .from(testing_support::sample_config(), "ZORBL.CFG")
            .writes({{hog_count, 9}}),
        Case("missing_directory_writes_nothing", {"--set", "hogs=9", "no-such-directory"}, 1, "",
             "zorbl-edit: cannot enter the directory 'no-such-directory': No such file or directory\n"),
        Case("file_failure_as_the_report_says_it", {"--set", "hogs=9"}, 1, "",
             "zorbl-edit: zorbl.cfg: Path/File access error\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_directory(dir / "zorbl.cfg"); }),
        Case("upper_case_file_is_a_directory", {"--set", "hogs=9"}, 1, "",
             "zorbl-edit: ZORBL.CFG: Path/File access error\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_directory(dir / "ZORBL.CFG"); }),
        Case("failure_in_a_named_directory", {"--set", "hogs=9", game}, 1, "",
             "zorbl-edit: zorbl.cfg in '" + game + "': Path/File access error\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_directory(dir / "zorbl.cfg"); }),
        Case("device_is_not_written", {"--set", "hogs=9"}, 1, "",
             "zorbl-edit: zorbl.cfg: Device unavailable\n")
            .from(std::nullopt)
            .with([](const TempDir& dir) { fs::create_symlink("/dev/null", dir / "zorbl.cfg"); })),
    [](const auto& info) { return info.param.title; });

// Each with a good value before it: one refused value and nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Refused, CommandLine,
    ::testing::Values(
        refused("track_above", "track=6", "track='6': track is a number from 1 to 5\n"),
        refused("track_unrounded", "track=5.2", "track='5.2': track is a number from 1 to 5\n"),
        refused("track_below", "track=0.99", "track='0.99': track is a number from 1 to 5\n"),
        refused("track_blank", "track= ", "track=' ': track is a number from 1 to 5\n"),
        refused("hogs_negative", "hogs=-0.4", "hogs='-0.4': hogs is a number from 0 to 255\n"),
        refused("hogs_above", "hogs=255.4", "hogs='255.4': hogs is a number from 0 to 255\n"),
        refused("not_a_number", "hogs=17x", "hogs='17x': hogs is a number from 0 to 255\n"),
        refused("comma", "hogs=12,5", "hogs='12,5': hogs is a number from 0 to 255\n"),
        refused("overflow", "hogs=1e39", "hogs='1e39' (Overflow): hogs is a number from 0 to 255\n"),
        refused("radix_past_32_bits", "hogs=&H100000011",
                "hogs='&H100000011' (Overflow): hogs is a number from 0 to 255\n"),
        refused("negative_radix_past_32_bits", "track=&H-FFFFFFFB",
                "track='&H-FFFFFFFB' (Overflow): track is a number from 1 to 5\n"),
        refused("octal_past_32_bits", "track=&O40000000005",
                "track='&O40000000005' (Overflow): track is a number from 1 to 5\n"),
        refused("type_mismatch", "hogs=5.5%",
                "hogs='5.5%' (Type mismatch): hogs is a number from 0 to 255\n"),
        refused("league_name", "league=platinum",
                "league='platinum': league is a number from 1 to 3, or bronze, silver or gold\n"),
        refused("league_zero", "league=0",
                "league='0': league is a number from 1 to 3, or bronze, silver or gold\n"),
        refused("race_above", "race=2.5", "race='2.5': race is a number from 1 to 2, or regular or bonus\n"),
        refused("second_carriage_return", "hogs=17\r\r", "hogs='17\\x0D': hogs is a number from 0 to 255\n"),
        refused("blank_inside_a_name", "race=bon us",
                "race='bon us': race is a number from 1 to 2, or regular or bonus\n"),
        Case("every_refusal_named", {"--set", "track=0", "hogs=3", "race=x"}, 1, "",
             "zorbl-edit: refused track='0': track is a number from 1 to 5\n"
             "zorbl-edit: refused race='x': race is a number from 1 to 2, or regular or bonus\n"),
        Case("refusal_creates_no_file", {"--set", "hogs=3", "track=9"}, 1, "",
             "zorbl-edit: refused track='9': track is a number from 1 to 5\n")
            .from(std::nullopt)),
    [](const auto& info) { return info.param.title; });

// Without any terminal the editor runs with the grid in memory, whatever TERM says; standard input
// from /dev/null ends it at the menu.
INSTANTIATE_TEST_SUITE_P(Editor, CommandLine,
                         ::testing::Values(Case("without_a_terminal", {}, 0, "", ""),
                                           Case("in_the_directory", {game}, 0, "", "")),
                         [](const auto& info) { return info.param.title; });

}  // namespace

namespace {

// Keys from a file: its bytes, or, where it begins with a byte-order mark, the characters it holds
// (Windows PowerShell 5's `'217' > keys.txt` writes UTF-16LE with one; some editors save UTF-8 with
// one). "217" and Enter set the hog count to 17, as from `printf '217\r'`.
TEST(KeysFromAFile, AreItsBytesOrTheCharactersAMarkSaysItHolds) {
  if (!std::filesystem::exists("/bin/sh")) ZORBL_SKIP_LACKING("/bin/sh");
  auto utf16le = [](std::string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char c : text) bytes += std::string{c, '\0'};
    return bytes;
  };
  const struct {
    const char* title;
    std::string keys;
  } files[] = {
      {"bytes", "217\r"},
      {"UTF-16LE with its mark", utf16le("217\r\n")},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "217\r\n"},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.title);
    TempDir dir;
    dir.write_file("zorbl.cfg", testing_support::sample_config());
    dir.write_file("keys.txt", file.keys);
    testing_support::ProgramOptions options;
    options.arguments = {"-c", "exec \"$PROGRAM\" < keys.txt"};
    options.working_directory = dir.path();
    options.environment = {{"PROGRAM", testing_support::edit_program()}};
    const testing_support::ProgramRun run = testing_support::run_program("/bin/sh", options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(dir.read_file("zorbl.cfg") == sample_with({{hog_count, 17}})) << "the hog count is not 17";
  }
}

// A full disk at --set's first write (the file size limit, `ulimit -f 1`, lies below the fields):
// "Disk full", status 1, and a game file that --set created is removed again, so that --show then
// finds none rather than reading an empty one; a file that was there keeps every byte.
TEST(CommandLineFullDisk, SetLeavesNoCreatedFileAndKeepsAFileThatWasThere) {
  if (!std::filesystem::exists("/bin/sh")) ZORBL_SKIP_LACKING("/bin/sh");
  for (const std::optional<std::string>& start :
       {std::optional<std::string>{}, std::optional<std::string>{""}, std::optional<std::string>{"abc"}}) {
    SCOPED_TRACE(start ? "a file of " + std::to_string(start->size()) + " bytes" : "no file");
    TempDir dir;
    if (start) dir.write_file("zorbl.cfg", *start);
    testing_support::ProgramOptions options;
    options.arguments = {"-c", "ulimit -f 1 && exec \"$PROGRAM\" --set hogs=7"};
    options.working_directory = dir.path();
    options.environment = {{"PROGRAM", testing_support::edit_program()}};
    const testing_support::ProgramRun set = testing_support::run_program("/bin/sh", options);
    ASSERT_FALSE(set.timed_out);
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.errors, "zorbl-edit: zorbl.cfg: Disk full\n");
    if (start) {
      EXPECT_EQ(dir.read_file("zorbl.cfg"), *start);
      continue;
    }
    EXPECT_TRUE(dir.entries().empty());
    options.arguments = {"-c", "exec \"$PROGRAM\" --show"};
    const testing_support::ProgramRun show = testing_support::run_program("/bin/sh", options);
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show.errors, "zorbl-edit: zorbl.cfg: File not found\n");
  }
}

// Standard output that takes no byte: the settings never reached the user, which is no success.
TEST(CommandLineOutput, AFailedWriteIsAFailure) {
  if (!std::filesystem::exists("/dev/full") || !std::filesystem::exists("/bin/sh")) {
    ZORBL_SKIP_LACKING("/dev/full or /bin/sh");
  }
  TempDir dir;
  dir.write_file("zorbl.cfg", testing_support::sample_config());
  for (const char* arguments : {"--show", "--help", "--version"}) {
    testing_support::ProgramOptions options;
    options.arguments = {"-c", std::string("exec \"$PROGRAM\" ") + arguments + " > /dev/full"};
    options.working_directory = dir.path();
    options.environment = {{"PROGRAM", testing_support::edit_program()}};
    const testing_support::ProgramRun run = testing_support::run_program("/bin/sh", options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.errors, "zorbl-edit: standard output: write error\n") << arguments;
  }
  EXPECT_TRUE(dir.read_file("zorbl.cfg") == testing_support::sample_config());
}

}  // namespace

namespace {

// Where the output is what was asked for, a standard output that is not there is no success: closed
// at the start, it is a write error (the null device that stands in for it takes the bytes); a pipe
// whose reader has gone ends the program quietly by SIGPIPE, as other command-line tools end, or,
// with SIGPIPE ignored, with a write error.
struct LostOutput {
  const char* name;
  testing_support::ProgramOptions::Output output;
  bool sigpipe_ignored;
  int status;
  int signal;
  const char* errors;
};

void PrintTo(const LostOutput& lost, std::ostream* out) {
  *out << lost.name;
}

class CommandLineLostOutput : public ::testing::TestWithParam<LostOutput> {};

TEST_P(CommandLineLostOutput, IsNoSuccess) {
  const LostOutput& lost = GetParam();
  TempDir dir;
  dir.write_file("zorbl.cfg", testing_support::sample_config());
  for (const char* argument : {"--show", "--help", "--version"}) {
    testing_support::ProgramOptions options;
    options.arguments = {argument};
    options.working_directory = dir.path();
    options.output = lost.output;
    options.sigpipe_ignored = lost.sigpipe_ignored;
    const testing_support::ProgramRun run =
        testing_support::run_program(testing_support::edit_program(), options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, lost.status) << argument;
    EXPECT_EQ(run.signal, lost.signal) << argument;
    EXPECT_EQ(run.errors, lost.errors) << argument;
  }
  EXPECT_TRUE(dir.read_file("zorbl.cfg") == testing_support::sample_config());
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"zorbl.cfg"});
}

using Output = testing_support::ProgramOptions::Output;
const char* const write_error = "zorbl-edit: standard output: write error\n";

INSTANTIATE_TEST_SUITE_P(
    Outputs, CommandLineLostOutput,
    ::testing::Values(LostOutput{"closed_at_the_start", Output::closed, false, 1, 0, write_error},
                      LostOutput{"pipe_nobody_reads", Output::unread_pipe, false, -1, SIGPIPE, ""},
                      LostOutput{"pipe_nobody_reads_with_sigpipe_ignored", Output::unread_pipe, true, 1, 0,
                                 write_error}),
    [](const auto& info) { return std::string(info.param.name); });

// Without output to give, a closed standard output changes nothing: --set writes and succeeds.
TEST(CommandLineLostOutput, SetNeedsNoOutput) {
  TempDir dir;
  dir.write_file("zorbl.cfg", testing_support::sample_config());
  testing_support::ProgramOptions options;
  options.arguments = {"--set", "hogs=17"};
  options.working_directory = dir.path();
  options.output = Output::closed;
  const testing_support::ProgramRun run =
      testing_support::run_program(testing_support::edit_program(), options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(static_cast<unsigned char>(dir.read_file("zorbl.cfg").at(editor::field::hog_count - 1)), 17);
}

}  // namespace

namespace {

// A text the user gave, as the messages show it under the locale of the run: under one that is not
// UTF-8 every byte from 0x80 on escaped (a terminal there may take 0x9B for CSI), under any locale
// the characters that change unseen how the line is shown.
struct LocaleQuoting {
  const char* name;
  const char* locale;
  std::string directory;
  std::string shown;
};

void PrintTo(const LocaleQuoting& c, std::ostream* out) {
  *out << c.name;
}

class MessagesUnderALocale : public ::testing::TestWithParam<LocaleQuoting> {};

TEST_P(MessagesUnderALocale, EscapeWhatTheTerminalCouldMisread) {
  const LocaleQuoting& c = GetParam();
  TempDir dir;
  testing_support::ProgramOptions options;
  options.arguments = {c.directory};
  options.working_directory = dir.path();
  options.environment = {{"LC_ALL", c.locale}, {"LC_CTYPE", ""}, {"LANG", ""}};
  const testing_support::ProgramRun run =
      testing_support::run_program(testing_support::edit_program(), options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, app::fit_to_width("zorbl-edit: cannot enter the directory " + c.shown +
                                          ": No such file or directory\n"));
  EXPECT_TRUE(dir.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Locales, MessagesUnderALocale,
    ::testing::Values(LocaleQuoting{"csi_in_c", "C",
                                    "\xc3\x9b"
                                    "2J",
                                    "'\\xC3\\x9B2J'"},
                      LocaleQuoting{"csi_in_posix", "POSIX",
                                    "\x9b"
                                    "2J",
                                    "'\\x9B2J'"},
                      LocaleQuoting{"letter_in_c", "C", "caf\xc3\xa9", "'caf\\xC3\\xA9'"},
                      LocaleQuoting{"letter_in_utf8", "C.UTF-8", "caf\xc3\xa9", "'caf\xc3\xa9'"},
                      LocaleQuoting{"right_to_left_override_in_utf8", "C.UTF-8",
                                    "abc\xe2\x80\xae"
                                    "fdp.exe",
                                    "'abc\\xE2\\x80\\xAEfdp.exe'"},
                      LocaleQuoting{"zero_width_space_in_utf8", "C.UTF-8",
                                    "a\xe2\x80\x8b"
                                    "b",
                                    "'a\\xE2\\x80\\x8Bb'"},
                      LocaleQuoting{"byte_order_mark_in_utf8", "C.UTF-8", "\xef\xbb\xbfgame",
                                    "'\\xEF\\xBB\\xBFgame'"},
                      LocaleQuoting{"isolate_in_utf8", "C.UTF-8", "\xe2\x81\xa6x\xe2\x81\xa9",
                                    "'\\xE2\\x81\\xA6x\\xE2\\x81\\xA9'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
