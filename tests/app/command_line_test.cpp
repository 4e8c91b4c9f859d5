// The command line's parse, as a table of argument lists and what they give: the action, the
// directory and the settings in their order, or the fault in a few words.

#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "editor/setting_values.hpp"

namespace {

using app::Assignment;
using app::Command;
using app::UsageError;
using Action = app::Command::Action;

Assignment set(std::string_view name, std::string value) {
  return Assignment{editor::setting_named(name), std::move(value)};
}

struct ParseCase {
  std::vector<std::string> arguments;
  std::variant<Command, UsageError> expected;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.arguments);
}

class Parse : public ::testing::TestWithParam<ParseCase> {};

// The parse gave the command or the fault expected.
void expect_parsed_as(const std::variant<Command, UsageError>& parsed,
                      const std::variant<Command, UsageError>& expected) {
  ASSERT_EQ(parsed.index(), expected.index())
      << (std::holds_alternative<UsageError>(parsed) ? std::get<UsageError>(parsed).message : "a command");
  if (const auto* fault = std::get_if<UsageError>(&expected)) {
    EXPECT_EQ(std::get<UsageError>(parsed).message, fault->message);
    return;
  }
  const Command& command = std::get<Command>(parsed);
  const Command& wanted = std::get<Command>(expected);
  EXPECT_EQ(command.action, wanted.action);
  EXPECT_EQ(command.directory, wanted.directory);
  EXPECT_EQ(command.assignments, wanted.assignments);
}

TEST_P(Parse, GivesTheCommandOrTheFault) {
  expect_parsed_as(app::parse_command_line(GetParam().arguments), GetParam().expected);
}

Command edit(std::optional<std::string> directory = std::nullopt) {
  return Command{Action::edit, directory, {}};
}
Command show(std::optional<std::string> directory = std::nullopt) {
  return Command{Action::show, directory, {}};
}
Command setting(std::vector<Assignment> assignments, std::optional<std::string> directory = std::nullopt) {
  return Command{Action::set, directory, std::move(assignments)};
}
const Command help{Action::help, {}, {}};
const Command version{Action::version, {}, {}};
UsageError fault(std::string message) {
  return UsageError{std::move(message)};
}

INSTANTIATE_TEST_SUITE_P(
    Table, Parse,
    ::testing::Values(
        // The editor, here or in a directory.
        ParseCase{{}, edit()}, ParseCase{{"games/z"}, edit("games/z")}, ParseCase{{"-"}, edit("-")},
        ParseCase{{""}, edit("")}, ParseCase{{"--", "--show"}, edit("--show")},
        ParseCase{{"--", "-h"}, edit("-h")},
        // --show, with the directory before or behind it, or behind --.
        ParseCase{{"--show"}, show()}, ParseCase{{"--show", "d"}, show("d")},
        ParseCase{{"d", "--show"}, show("d")}, ParseCase{{"--show", "--", "-d"}, show("-d")},
        ParseCase{{"--show", "--show"}, show()},
        // --set: a value behind it or joined with =, more settings behind, the directory anywhere.
        ParseCase{{"--set", "track=3"}, setting({set("track", "3")})},
        ParseCase{{"--set=track=3"}, setting({set("track", "3")})},
        ParseCase{{"--set", "track=3", "hogs=17", "d"}, setting({set("track", "3"), set("hogs", "17")}, "d")},
        ParseCase{{"d", "--set", "league=gold"}, setting({set("league", "gold")}, "d")},
        ParseCase{{"--set", "hogs=1", "d", "race=2"}, setting({set("hogs", "1"), set("race", "2")}, "d")},
        ParseCase{{"--set", "hogs=1", "--set", "hogs=2"}, setting({set("hogs", "1"), set("hogs", "2")})},
        // The value is everything behind the first =, blanks and further = included.
        ParseCase{{"--set", "hogs= 1 7 "}, setting({set("hogs", " 1 7 ")})},
        ParseCase{{"--set", "hogs= "}, setting({set("hogs", " ")})},
        ParseCase{{"--set", "hogs=a=b"}, setting({set("hogs", "a=b")})},
        // The names in any letter case.
        ParseCase{{"--set", "TRACK=3", "Hogs=17", "lEAGUE=gold", "--set=RACE=1"},
                  setting({set("track", "3"), set("hogs", "17"), set("league", "gold"), set("race", "1")})},
        // One carriage return at the very end is the end of the line: --show's lines as a Windows
        // program writes them. Only that one.
        ParseCase{{"--set", "track=1\r", "--set=race=bonus\r", "hogs=\r17"},
                  setting({set("track", "1"), set("race", "bonus"), set("hogs", "\r17")})},
        ParseCase{{"--set", "hogs=17\r\r"}, setting({set("hogs", "17\r")})},
        ParseCase{{"--set", "hogs=\r"}, fault("--set 'hogs=' has no value")},
        // What --set takes as its value is NAME=VALUE, even where it looks like an option.
        ParseCase{{"--set", "-h"}, fault("--set takes NAME=VALUE, not '-h'")},
        // Behind --, a name with = is the directory.
        ParseCase{{"--set", "hogs=1", "--", "a=b"}, setting({set("hogs", "1")}, "a=b")},
        // Without --set, a name with = is the directory too.
        ParseCase{{"a=b"}, edit("a=b")}, ParseCase{{"--show", "a=b"}, show("a=b")},
        // --help and --version decide at once; so does a fault before them.
        ParseCase{{"--help"}, help}, ParseCase{{"-h"}, help}, ParseCase{{"--version"}, version},
        ParseCase{{"a", "b", "--help"}, fault("a second directory 'b' (the first is 'a')")},
        ParseCase{{"--help", "a", "b"}, help}, ParseCase{{"--version", "--help"}, version},
        ParseCase{{"--set", "colour=1", "--help"},
                  fault("unknown setting 'colour' (the settings are track, hogs, league or race)")},
        // Faults.
        ParseCase{{"--bogus"}, fault("unknown option '--bogus'")},
        ParseCase{{"--bogus=1"}, fault("unknown option '--bogus'")},
        ParseCase{{"--sh"}, fault("unknown option '--sh'")}, ParseCase{{"-x"}, fault("unknown option '-x'")},
        ParseCase{{"-hx"}, fault("unknown option '-hx'")},
        ParseCase{{"--help=1"}, fault("option '--help' takes no value")},
        ParseCase{{"--version="}, fault("option '--version' takes no value")},
        ParseCase{{"--show=d"}, fault("option '--show' takes no value")},
        ParseCase{{"--set"}, fault("--set needs NAME=VALUE behind it")},
        ParseCase{{"d", "--set"}, fault("--set needs NAME=VALUE behind it")},
        ParseCase{{"--set", "track"}, fault("--set takes NAME=VALUE, not 'track'")},
        ParseCase{{"--set", "hogs="}, fault("--set 'hogs=' has no value")},
        ParseCase{{"--set=hogs="}, fault("--set 'hogs=' has no value")},
        ParseCase{{"--set="}, fault("--set takes NAME=VALUE, not ''")},
        ParseCase{{"--set", "=3"},
                  fault("unknown setting '' (the settings are track, hogs, league or race)")},
        ParseCase{{"--set", "TRAC=3"},
                  fault("unknown setting 'TRAC' (the settings are track, hogs, league or race)")},
        ParseCase{{"--set", "track\r=3"},
                  fault("unknown setting 'track\\x0D' (the settings are track, hogs, league or race)")},
        ParseCase{{"--set", "track=1", "x=2"},
                  fault("unknown setting 'x' (the settings are track, hogs, league or race)")},
        ParseCase{{"--set", "\x1b]0;x\a=1"},
                  fault("unknown setting '\\x1B]0;x\\x07' (the settings are track, hogs, league or race)")},
        ParseCase{{"a", "b"}, fault("a second directory 'b' (the first is 'a')")},
        ParseCase{{"a", "--", "b"}, fault("a second directory 'b' (the first is 'a')")},
        ParseCase{{"--show", "--set", "hogs=1"}, fault("--show and --set cannot be used together")},
        ParseCase{{"--set", "hogs=1", "--show"}, fault("--show and --set cannot be used together")}));

TEST(Usage, NamesEverySettingWithWhatItAccepts) {
  const std::string text = app::usage_text();
  EXPECT_TRUE(text.starts_with("Usage: zorbl-edit [DIRECTORY]\n"));
  // The four settings in the table's order, each with the values it takes in the prompt's words.
  EXPECT_NE(text.find("                    before any is written. NAME and VALUE are:\n"
                      "                      track   a number from 1 to 5\n"
                      "                      hogs    a number from 0 to 255\n"
                      "                      league  a number from 1 to 3, or bronze, silver or gold\n"
                      "                      race    a number from 1 to 2, or regular or bonus\n"
                      "  --                end of the options: what follows is the directory\n"),
            std::string::npos)
      << text;
}

}  // namespace

namespace {

using app::CommandLineConventions;

// On Windows `/?` and `-?` are --help, as they are for every Windows program; elsewhere `/?` is a
// directory like any other and `-?` an unknown option.
struct ConventionCase {
  CommandLineConventions conventions;
  std::vector<std::string> arguments;
  std::variant<Command, UsageError> expected;
};

void PrintTo(const ConventionCase& c, std::ostream* out) {
  *out << (c.conventions == CommandLineConventions::windows ? "windows " : "posix ")
       << ::testing::PrintToString(c.arguments);
}

class ParseByConventions : public ::testing::TestWithParam<ConventionCase> {};

TEST_P(ParseByConventions, GivesTheCommandOrTheFault) {
  expect_parsed_as(app::parse_command_line(GetParam().arguments, GetParam().conventions),
                   GetParam().expected);
}

constexpr auto windows = CommandLineConventions::windows;
constexpr auto posix = CommandLineConventions::posix;

INSTANTIATE_TEST_SUITE_P(
    Conventions, ParseByConventions,
    ::testing::Values(ConventionCase{windows, {"/?"}, help}, ConventionCase{windows, {"-?"}, help},
                      ConventionCase{windows, {"C:\\Games", "/?"}, help},
                      ConventionCase{windows, {"/?", "--bogus"}, help},
                      ConventionCase{windows, {"--set", "track=9", "/?"}, help},
                      // Behind `--` it is the directory's name, which Windows then refuses.
                      ConventionCase{windows, {"--", "/?"}, Command{Action::edit, "/?", {}}},
                      ConventionCase{windows, {"/h"}, Command{Action::edit, "/h", {}}},
                      ConventionCase{windows, {"-?x"}, UsageError{"unknown option '-?x'"}},
                      ConventionCase{posix, {"/?"}, Command{Action::edit, "/?", {}}},
                      ConventionCase{posix, {"-?"}, UsageError{"unknown option '-?'"}}));

// Every line of the help fits an 80-column console or terminal without wrapping: 79 columns, the
// last one left free for the cursor.
TEST(Usage, EveryLineFitsSeventyNineColumnsOnEveryPlatform) {
  for (const auto conventions : {posix, windows}) {
    const std::string text = app::usage_text(conventions);
    ASSERT_TRUE(text.ends_with("\n"));
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

TEST(Usage, PointsToTheManualAsThePlatformShipsIt) {
  const std::string posix_text = app::usage_text(posix);
  EXPECT_TRUE(posix_text.ends_with("\nSee zorbl-edit(6) for the rest.\n")) << posix_text;
  EXPECT_EQ(posix_text.find("/?"), std::string::npos);

  // A Windows user has no manual pages: the zip's texts lie beside the program.
  const std::string windows_text = app::usage_text(windows);
  EXPECT_TRUE(windows_text.ends_with(
      "\nSee README.txt and zorbl-edit-manual.txt beside zorbl-edit.exe for the rest.\n"))
      << windows_text;
  EXPECT_EQ(windows_text.find("zorbl-edit(6)"), std::string::npos);
  EXPECT_NE(windows_text.find("  -h, --help, /?    print this help and end\n"), std::string::npos)
      << windows_text;
}

}  // namespace
