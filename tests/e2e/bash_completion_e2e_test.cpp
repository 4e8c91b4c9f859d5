// The bash completion of completions/zorbl-edit, run by bash itself on the line typed so far: the
// options, the setting names behind --set, the names of the choices behind league= and race=, and
// directories everywhere else.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.hpp"
#include "tests/support/skips.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Completion {
  std::string line;     // typed so far, the cursor at its end
  std::string replies;  // what the completion offers, one a line
};

void PrintTo(const Completion& c, std::ostream* out) {
  *out << '"' << c.line << '"';
}

class BashCompletion : public ::testing::TestWithParam<Completion> {};

// Bash breaks words at = by default; the replies then stand for what follows the last =.
const char* const script = R"(
COMP_WORDBREAKS=$' \t\n"'"'"'><=;|&(:'
source "$COMPLETION"
COMP_LINE=$LINE
COMP_POINT=${#COMP_LINE}
_zorbl_edit
printf '%s\n' "${COMPREPLY[@]}" | sort
)";

TEST_P(BashCompletion, OffersWhatMayComeNext) {
  if (!std::filesystem::exists("/bin/bash")) ZORBL_SKIP_LACKING("/bin/bash");
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir / "game");
  std::filesystem::create_directory(dir / "--saves");
  dir.write_file("notes", "");
  testing_support::ProgramOptions options;
  options.arguments = {"-c", script};
  options.working_directory = dir.path();
  options.environment = {{"COMPLETION", ZORBL_SOURCE_DIR "/completions/zorbl-edit"},
                         {"LINE", GetParam().line}};
  const testing_support::ProgramRun run = testing_support::run_program("/bin/bash", options);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BashCompletion,
    ::testing::Values(
        Completion{"zorbl-edit --s", "--set\n--show\n"},
        Completion{"zorbl-edit --", "--\n--help\n--set\n--show\n--version\n"},
        Completion{"zorbl-edit -", "--\n--help\n--set\n--show\n--version\n-h\n"},
        Completion{"zorbl-edit --set ", "hogs=\nleague=\nrace=\ntrack=\n"},
        Completion{"zorbl-edit --set le", "league=\n"},
        Completion{"zorbl-edit --set league=", "bronze\ngold\nsilver\n"},
        Completion{"zorbl-edit --set league=g", "gold\n"},
        Completion{"zorbl-edit --set track=3 race=b", "bonus\n"}, Completion{"zorbl-edit --set hogs=", "\n"},
        Completion{"zorbl-edit --set=ra", "race=\n"}, Completion{"zorbl-edit --set=race=r", "regular\n"},
        Completion{"zorbl-edit --show ", "--saves\ngame\n"}, Completion{"zorbl-edit g", "game\n"},
        Completion{"zorbl-edit --set hogs=1 g", "game\n"}, Completion{"zorbl-edit -- --s", "--saves\n"},
        Completion{"zorbl-edit --set hogs=1 -- race=", "\n"}));

}  // namespace
