// zorbl-screenshots: runs the real zorbl-edit on an 80x25 pseudo-terminal, in a fresh directory
// with a copy of the sample game file, types the keys of each scene and writes the emulated screen
// as an SVG picture. `make screenshots` runs it to redraw the pictures of docs/.
//
//   zorbl-screenshots PROGRAM SAMPLE_CFG OUTPUT_DIR

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/screenshots/recorded_program.hpp"
#include "tools/screenshots/svg_picture.hpp"

namespace fs = std::filesystem;
using screenshots::RecordedProgram;
using screenshots::VtermScreen;

namespace {

struct Scene {
  std::string file;
  std::string title;
  std::function<void(RecordedProgram&)> play;  // types the keys and waits until the screen is ready
};

std::function<bool(const VtermScreen&)> row_shows(int row, std::string text) {
  return
      [row, text](const VtermScreen& screen) { return screen.row_text(row).find(text) != std::string::npos; };
}

std::function<bool(const VtermScreen&)> screen_shows(std::string text) {
  return [text](const VtermScreen& screen) {
    for (int row = 1; row <= screen.rows(); ++row) {
      if (screen.row_text(row).find(text) != std::string::npos) return true;
    }
    return false;
  };
}

void at_menu(RecordedProgram& program) {
  program.wait_until(row_shows(11, "Select an option (enter to quit):"), "the main menu");
}

// Chooses an option and types a value at its prompt, without Enter.
std::function<void(RecordedProgram&)> editor_with(std::string option, int prompt_row, std::string prompt,
                                                  std::string typed) {
  return [=](RecordedProgram& program) {
    at_menu(program);
    program.send(option);
    program.wait_until(row_shows(prompt_row, prompt), "the prompt " + prompt);
    program.send(typed);
    program.wait_until(row_shows(prompt_row, prompt + typed), "the typed " + typed);
  };
}

// The star border runs by itself: the program is stopped at a frame whose first star stands in
// column 1, so that the picture is the same every time it is drawn.
void exit_screen_frame(RecordedProgram& program) {
  at_menu(program);
  program.send("\r");
  program.wait_until(screen_shows("Board Name"), "the exit screen");
  for (int tries = 0; tries < 1000; ++tries) {
    program.pause();
    const VtermScreen& screen = program.screen();
    if (screen.character(1, 1) == U'*' && screen.character(22, 2) == U'*') return;
    program.resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  throw std::runtime_error("no frame of the exit screen began with a star in column 1");
}

std::vector<Scene> scenes() {
  return {
      {"menu.svg", "zorbl-edit: the title menu", at_menu},
      {"track.svg", "zorbl-edit: the track editor, 3 typed", editor_with("1", 1, "(1-5):", "3")},
      {"hogs.svg", "zorbl-edit: the number of Hogs, 17 typed", editor_with("2", 1, "(0-255):", "17")},
      {"league.svg", "zorbl-edit: the league editor, 3 (Gold) typed", editor_with("3", 5, "(1-3):", "3")},
      {"race-type.svg", "zorbl-edit: the race type editor, 2 (bonus) typed",
       editor_with("4", 4, "(1-2):", "2")},
      {"refusal.svg", "zorbl-edit: track 9 refused",
       [](RecordedProgram& program) {
         editor_with("1", 1, "(1-5):", "9")(program);
         program.send("\r");
         program.wait_until(screen_shows("Try again!"), "the refusal");
       }},
      {"fatal-report.svg", "zorbl-edit: % on the menu ends the run with a fatal report",
       [](RecordedProgram& program) {
         at_menu(program);
         program.send("%");
         program.wait_until(screen_shows("Hit any key to return to system"), "the closing prompt");
       }},
      {"exit-screen.svg", "zorbl-edit: a frame of the exit screen", exit_screen_frame},
  };
}

// A directory of its own for one run, with the sample game file; removed afterwards.
class GameDirectory {
 public:
  explicit GameDirectory(const fs::path& sample) {
    std::string pattern = (fs::temp_directory_path() / "zorbl-screenshot-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    path_ = pattern;
    fs::copy_file(sample, path_ / "zorbl.cfg");
  }
  ~GameDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zorbl-screenshots PROGRAM SAMPLE_CFG OUTPUT_DIR\n";
    return 2;
  }
  const fs::path program = fs::absolute(argv[1]);
  const fs::path sample = fs::absolute(argv[2]);
  const fs::path output = argv[3];

  int failures = 0;
  for (const Scene& scene : scenes()) {
    try {
      GameDirectory directory(sample);
      // A UTF-8 terminal of 16 colours, as most are; no COLORTERM, so the colours are the ANSI ones.
      RecordedProgram run(program, directory.path(), {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}});
      scene.play(run);
      std::ofstream(output / scene.file, std::ios::binary)
          << screenshots::svg_picture(run.screen(), scene.title);
      std::cout << "wrote " << (output / scene.file).string() << "\n";
    } catch (const std::exception& error) {
      std::cerr << scene.file << ": " << error.what() << "\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
