#pragma once
// A program run on a pseudo-terminal of its own, its output fed into an emulated terminal, and the
// terminal's answers to its questions sent back to it, as a real terminal would.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "tests/support/vterm_screen.hpp"

namespace screenshots {

using testing_support::VtermScreen;

class PtyProgram {
 public:
  using Duration = std::chrono::milliseconds;

  // Starts `program` in `directory` with exactly `environment`, on a terminal of rows x columns.
  PtyProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
             const std::map<std::string, std::string>& environment, int rows = 25, int columns = 80);
  // Ends the program if it still runs.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Bytes as the terminal sends them for typed keys.
  void send(std::string_view bytes);
  // Reads the program's output until `holds` is true of the screen; throws std::runtime_error,
  // naming `what` and showing the screen, when it is not within `timeout`.
  void wait_until(const std::function<bool(const VtermScreen&)>& holds, std::string_view what,
                  Duration timeout = Duration{10000});
  // Stops the program and takes everything it wrote before, so that the screen holds the whole of
  // its last picture (the program writes each picture at once); `resume` lets it go on.
  void pause();
  void resume();

  const VtermScreen& screen() const { return screen_; }

 private:
  // Reads what is there, waiting at most `timeout` for the first bytes; false once the program's
  // side of the terminal is closed.
  bool pump(Duration timeout);
  void end();

  VtermScreen screen_;
  pid_t pid_ = -1;
  int master_fd_ = -1;
  bool running_ = false;
};

// The screen's rows as text, for messages.
std::string screen_text(const VtermScreen& screen);

}  // namespace screenshots
