#pragma once
// The program whose screens are drawn, on a pseudo-terminal of its own (the tests' runner,
// PtyProgram), its output fed into an emulated terminal and the terminal's answers to its
// questions sent back to it, as a real terminal would.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "tests/support/pty_program.hpp"
#include "tests/support/vterm_screen.hpp"

namespace screenshots {

using testing_support::VtermScreen;

class RecordedProgram {
 public:
  using Duration = std::chrono::milliseconds;

  // Starts `program` in `directory` with exactly `environment`, on a terminal of rows x columns.
  RecordedProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
                  const std::map<std::string, std::string>& environment, int rows = 25, int columns = 80);
  // Ends the program if it still runs: SIGTERM, on which it gives its terminal back.
  ~RecordedProgram();
  RecordedProgram(const RecordedProgram&) = delete;
  RecordedProgram& operator=(const RecordedProgram&) = delete;

  // Bytes as the terminal sends them for typed keys.
  void send(std::string_view bytes) { program_.send(bytes); }
  // Reads the program's output until `holds` is true of the screen; throws std::runtime_error,
  // naming `what` and showing the screen, when it is not within `timeout`.
  void wait_until(const std::function<bool(const VtermScreen&)>& holds, std::string_view what,
                  Duration timeout = Duration{10000});
  // Stops the program and takes everything it wrote before, so that the screen holds the whole of
  // its last picture (the program writes each picture at once); `resume` lets it go on.
  void pause();
  void resume();

  const VtermScreen& screen() const { return program_.screen(); }

 private:
  testing_support::PtyProgram program_;
};

}  // namespace screenshots
