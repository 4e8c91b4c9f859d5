#pragma once
// The Windows program's runs under wine: the options of a run on the pseudo-terminal, in the wine
// prefix of the test run, and a second Windows program started beside it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/game_directory.hpp"
#include "tests/support/pty_session.hpp"

namespace e2e_windows {

// The wine prefix that the test run's fixture made.
std::string wine_prefix();

// The environment of a Windows program under wine in the test run's prefix.
std::map<std::string, std::string> wine_environment();

// A run of zorbl-edit.exe under wine in `directory`, on the pseudo-terminal.
testing_support::PtyOptions windows_options(const std::filesystem::path& directory);

// Another Windows program under wine in the same prefix, its standard input and output pipes of
// the test's; ended (its input closed, then killed if it stays) when the object goes.
class WineProgram {
 public:
  WineProgram(const std::string& program, const std::vector<std::string>& arguments);
  ~WineProgram();
  WineProgram(const WineProgram&) = delete;
  WineProgram& operator=(const WineProgram&) = delete;

  // Waits, for at most `timeout`, until the program's output holds `text`.
  bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout);
  // Closes its standard input and waits for its end, for at most `timeout`; its exit code or -1.
  int finish(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int input_fd_ = -1;
  int output_fd_ = -1;
  std::string output_;
};

}  // namespace e2e_windows
