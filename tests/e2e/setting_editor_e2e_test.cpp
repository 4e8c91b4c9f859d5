// The real program driven as a script: standard input and output are pipes and there is no
// terminal at all, so the bytes of standard input are the keystrokes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "editor/config_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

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
    ::execl(ZORBL_EDIT_BINARY, "zorbl-edit", static_cast<char*>(nullptr));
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

std::string with_byte(std::string bytes, std::int32_t position, int value) {
  bytes.at(static_cast<std::size_t>(position - 1)) = static_cast<char>(value);
  return bytes;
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
      {"13\r", with_byte(sample, editor::field::track, 5), sample},
      {"217\r", sample, with_byte(sample, editor::field::hog_count, 17)},
      {"16\r", with_byte(sample, editor::field::track, 1), with_byte(sample, editor::field::track, 1)},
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

}  // namespace
