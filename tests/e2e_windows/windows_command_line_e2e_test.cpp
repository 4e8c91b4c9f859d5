// The Windows program's command line under wine: the settings written and shown without a screen in
// a game directory named outside the narrow code page, the refusals and the usage errors with their
// statuses, as on Linux.

#include <gtest/gtest.h>

#include <ostream>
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
                      Refusal{"missing_directory", {"--show", "no such folder"}, 1, "no such folder"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e_windows
