// The four setting editors in the real program: a whole session on a pseudo-terminal through
// libvterm, and the program driven as a script with pipes and no terminal at all, where the bytes
// of standard input are the keystrokes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "editor/config_file.hpp"
#include "tests/e2e/menu_screen.hpp"
#include "tests/support/byte_patch.hpp"
#include "tests/support/started_programs.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using testing_support::with_setting;

struct ScriptRun {
  int exit_status = -1;
  std::string output;
};

// Runs zorbl-edit in `directory` in a session of its own (so that it has no controlling terminal
// to find), with `input` as its whole standard input, and collects its standard output.
ScriptRun run_script(const std::filesystem::path& directory, const std::string& input) {
  int to_child[2];
  int from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::setsid();
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::dup2(to_child[0], STDIN_FILENO);
    ::dup2(from_child[1], STDOUT_FILENO);
    ::close(to_child[0]);
    ::close(to_child[1]);
    ::close(from_child[0]);
    ::close(from_child[1]);
    ::execl(testing_support::edit_program(), "zorbl-edit", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // The input is a few bytes, far below the pipe's capacity: it is written whole before reading.
  const ssize_t written = ::write(to_child[1], input.data(), input.size());
  ::close(to_child[1]);
  ScriptRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(from_child[0], buffer, sizeof buffer);
    if (n > 0) {
      run.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(from_child[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_EQ(written, static_cast<ssize_t>(input.size()));
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  return run;
}

TEST(ScriptedEdit, PipedKeysStoreTheValueAndEndQuietly) {
  const std::string sample = testing_support::sample_config();
  struct Case {
    const char* input;
    std::string start;
    std::string expected;
  };
  const Case cases[] = {
      // The sample file keeps track 3 already: the file comes out exactly as it went in.
      {"13\r", sample, sample},
      {"13\r", with_setting(sample, editor::field::track, 5), sample},
      {"217\r", sample, with_setting(sample, editor::field::hog_count, 17)},
      {"16\r", with_setting(sample, editor::field::track, 1), with_setting(sample, editor::field::track, 1)},
  };
  for (const Case& c : cases) {
    const testing_support::TempDir dir;
    dir.write_file(editor::config_file_name, c.start);
    const ScriptRun run = run_script(dir.path(), c.input);
    EXPECT_EQ(run.exit_status, 0) << c.input;
    EXPECT_EQ(run.output, "") << "nothing but a report or a beep goes to standard output";
    EXPECT_TRUE(dir.read_file(editor::config_file_name) == c.expected) << "input " << c.input;
  }
}

TEST(ScriptedEdit, InputEndingAtTheNumberPromptIsReported) {
  const testing_support::TempDir dir;
  const std::string sample = testing_support::sample_config();
  dir.write_file(editor::config_file_name, sample);
  const ScriptRun run = run_script(dir.path(), "21");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(run.output.starts_with("\r\nInput past end of file in module ZORB     at address "))
      << run.output;
  EXPECT_TRUE(dir.read_file(editor::config_file_name) == sample);
}

// Waits for an editor's screen: these rows from row 1 (80 columns each, the rest blank) and the
// cursor shown at (row, column).
::testing::AssertionResult wait_for_editor(testing_support::PtySession& session,
                                           std::vector<std::string> rows, int cursor_row, int cursor_column) {
  for (auto& row : rows) row = e2e::padded(row);
  rows.resize(25, e2e::padded(""));
  return session.wait_until(
      [&](const testing_support::VtermScreen& s) {
        for (int r = 1; r <= 25; ++r) {
          if (s.row_text(r) != rows[static_cast<std::size_t>(r - 1)]) return false;
        }
        return s.cursor_visible() && s.cursor_row() == cursor_row && s.cursor_column() == cursor_column;
      },
      "the editor's screen with the cursor behind its prompt");
}

TEST(SettingEditorsOnTerminal, ASessionEditsAllFourSettings) {
  e2e::GameDirectory game;
  const std::string sample = testing_support::sample_config();
  std::string expected = sample;
  testing_support::PtySession session(game.options());
  ASSERT_TRUE(e2e::wait_for_menu(session));

  session.send("1");
  ASSERT_TRUE(wait_for_editor(session, {"The # of track you wanna play (1-5):"}, 1, 37));
  session.send("5\r");
  ASSERT_TRUE(e2e::wait_for_menu(session));
  expected = with_setting(expected, editor::field::track, 5);
  EXPECT_TRUE(game.directory.read_file("zorbl.cfg") == expected) << "track 5";

  session.send("2");
  ASSERT_TRUE(wait_for_editor(session, {"The # of Hogs you want (0-255):"}, 1, 32));
  session.send("&HFF\r");
  ASSERT_TRUE(e2e::wait_for_menu(session));
  expected = with_setting(expected, editor::field::hog_count, 255);
  EXPECT_TRUE(game.directory.read_file("zorbl.cfg") == expected) << "255 hogs";

  const std::vector<std::string> league_screen{
      "                       1 - Bronze League",
      "                       2 - Silver League",
      "                       3 - Gold League",
      "",
      "                   Select the league you wanna play (1-3):",
  };
  // A league out of range first: the message below the line, one key, the file as it was.
  session.send("3");
  ASSERT_TRUE(wait_for_editor(session, league_screen, 5, 59));
  session.send("4\r");
  ASSERT_TRUE(session.wait_for_text(6, 1, "try again!"));
  EXPECT_FALSE(session.screen().cursor_visible());
  session.send("3");  // swallowed: it does not open the league editor again
  ASSERT_TRUE(e2e::wait_for_menu(session));
  EXPECT_TRUE(game.directory.read_file("zorbl.cfg") == expected) << "league 4 refused";

  session.send("3");
  ASSERT_TRUE(wait_for_editor(session, league_screen, 5, 59));
  session.send("1\r");
  ASSERT_TRUE(e2e::wait_for_menu(session));
  expected = with_setting(expected, editor::field::league, 1);
  EXPECT_TRUE(game.directory.read_file("zorbl.cfg") == expected) << "league 1";

  session.send("4");
  ASSERT_TRUE(wait_for_editor(session,
                              {
                                  "                        1 - Regular Race",
                                  "                        2 - bonus Race",
                                  "",
                                  "              Select the type of race you wanna play (1-2):",
                              },
                              4, 60));
  session.send("2\r");
  ASSERT_TRUE(e2e::wait_for_menu(session));
  expected = with_setting(expected, editor::field::race_type, 3);
  EXPECT_TRUE(game.directory.read_file("zorbl.cfg") == expected) << "bonus race";

  // Only the four bytes changed.
  std::size_t changed = 0;
  const std::string final_file = game.directory.read_file("zorbl.cfg");
  ASSERT_EQ(final_file.size(), sample.size());
  for (std::size_t i = 0; i < sample.size(); ++i) changed += final_file[i] != sample[i] ? 1 : 0;
  EXPECT_EQ(changed, 4u);

  session.send("\r");
  EXPECT_EQ(session.press_until_exit("x"), testing_support::ExitStatus::exit_code(0));
  EXPECT_TRUE(e2e::terminal_given_back(session));
}

}  // namespace
