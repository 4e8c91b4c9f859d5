// A game directory that its user may enter and write but not list (mode 333), holding the game's
// file in capitals as an old archive left it: the edit reaches ZORBL.CFG, and no zorbl.cfg is made
// beside it. The program runs as an ordinary user, for whom the directory's mode holds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/hog_prompt.hpp"
#include "tests/support/byte_patch.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/skips.hpp"
#include "tests/support/started_programs.hpp"
#include "tests/support/unprivileged.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ExitStatus;

// Gives the directory back its usual mode at the end of the test, however it ends, so that it can
// be taken away.
struct ModeAtTheEnd {
  fs::path directory;
  ~ModeAtTheEnd() { fs::permissions(directory, fs::perms(0755)); }
};

TEST(UnlistableDirectory, TheFileInCapitalsIsEditedAndNoOtherAppears) {
  GameDirectory game;
  const std::string sample = testing_support::sample_config();
  fs::rename(game.directory / "zorbl.cfg", game.directory / "ZORBL.CFG");
  fs::permissions(game.directory / "ZORBL.CFG", fs::perms(0666));
  fs::permissions(game.directory.path(), fs::perms(0333));
  const ModeAtTheEnd mode_at_the_end{game.directory.path()};

  // Whether the ordinary user can run the program at all, and is refused the listing.
  const std::string directory = game.directory.path().string();
  const auto check = testing_support::in_child([&] {
    if (!testing_support::become_unprivileged()) throw testing_support::Unavailable{"cannot change the user"};
    if (::access(testing_support::edit_program(), X_OK) != 0) return std::string("out of reach");
    const int listing = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing >= 0) {
      ::close(listing);
      throw testing_support::Unavailable{"directory permissions do not apply to this user"};
    }
    return std::string("ready");
  });
  if (check.end == testing_support::ChildResult::End::completed && check.text == "out of reach") {
    ZORBL_SKIP_ON_THIS_MACHINE(testing_support::MachineSkip::program_out_of_reach_of_nobody);
  }
  if (!testing_support::expect_child_result(check, "ready")) return;

  PtyOptions options = game.options();
  options.unprivileged = true;
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  ASSERT_TRUE(open_hog_prompt_from_menu(session));
  session.send("17\r");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
  EXPECT_TRUE(terminal_given_back(session));

  fs::permissions(game.directory.path(), fs::perms(0755));  // listed, also by a test that is not root
  EXPECT_EQ(game.directory.entries(), std::vector<std::string>{"ZORBL.CFG"});
  EXPECT_EQ(game.directory.read_file("ZORBL.CFG"),
            testing_support::with_byte(sample, editor::field::hog_count - 1, 17));
}

}  // namespace
}  // namespace e2e
