// The whole editor on arbitrary keystrokes, over the in-memory display and key queue and a real copy
// of the sample game file: every run ends when the keys run out, without a crash; every picture
// keeps the print position inside the grid; every file that was opened is closed; and afterwards the
// game file differs from the sample only in the four field bytes, each holding a value that its
// editor accepts.
//
// Input: the first byte chooses the run (bit 0: standard input and output are the console, and the
// rest are console keystrokes; otherwise the rest are the bytes of redirected standard input; bit 1:
// the keys count as typed ahead, so that the closing prompt's emptying drops them).
//
// The target works in a temporary directory of its own, made the working directory at start: give
// libFuzzer absolute paths for corpora and artifacts.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "console/console.hpp"
#include "editor/main_menu.hpp"
#include "fuzz/support/checked_display.hpp"
#include "fuzz/support/counting_files.hpp"
#include "fuzz/support/finding.hpp"
#include "fuzz/support/fuzz_keys.hpp"
#include "fuzz/support/sample_directory.hpp"
#include "tests/support/memory_host.hpp"

namespace {

fuzzing::SampleDirectory* game_directory = nullptr;

struct Field {
  std::size_t offset;
  const char* name;
  bool (*accepted)(std::uint8_t value);
};

// The bytes that each setting editor can write: the accepted range, rounded, and the race type's
// mapping of regular to 0 and bonus to 3.
constexpr Field fields[] = {
    {2170, "league", [](std::uint8_t value) { return value >= 1 && value <= 3; }},
    {2174, "track", [](std::uint8_t value) { return value >= 1 && value <= 5; }},
    {2242, "hog count", [](std::uint8_t) { return true; }},
    {2396, "race type", [](std::uint8_t value) { return value == 0 || value == 3; }},
};

void check_game_file(const std::string& sample, const std::string& after) {
  if (after.size() != sample.size()) {
    std::fprintf(stderr, "game file of %zu bytes\n", after.size());
    fuzzing::finding("the game file changed its length");
  }
  std::size_t next_field = 0;
  for (std::size_t offset = 0; offset < sample.size(); ++offset) {
    const auto byte = static_cast<std::uint8_t>(after[offset]);
    if (next_field < std::size(fields) && fields[next_field].offset == offset) {
      const Field& field = fields[next_field++];
      if (!field.accepted(byte)) {
        std::fprintf(stderr, "%s byte %u at offset %zu\n", field.name, byte, offset);
        fuzzing::finding("a field holds a value that its editor does not accept");
      }
    } else if (after[offset] != sample[offset]) {
      std::fprintf(stderr, "offset %zu: %u instead of %u\n", offset, byte,
                   static_cast<std::uint8_t>(sample[offset]));
      fuzzing::finding("a byte outside the four fields changed");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static fuzzing::SampleDirectory directory;
  game_directory = &directory;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool on_console = (data[0] & 1) != 0;
  const bool typed_ahead = (data[0] & 2) != 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);

  game_directory->restore();
  fuzzing::CheckedDisplay display;
  fuzzing::FuzzKeys keys(
      on_console ? fuzzing::console_keystrokes(rest) : fuzzing::redirected_keystrokes(rest), typed_ahead);
  testing_support::MemoryOutput out;
  fuzzing::CountingFiles files;
  const console::HostPorts ports{display, keys, out, files, console::ConsoleFlags{on_console, on_console}};

  console::Console con(ports);
  const int status = con.run([](console::Console& c) { editor::run_main_menu(c); });

  if (status != console::exit_status::normal && status != console::exit_status::fatal_report) {
    std::fprintf(stderr, "exit status %d\n", status);
    fuzzing::finding("an exit status other than the normal end and the fatal report");
  }
  if (files.open_count() != 0) fuzzing::finding("a file was left open at the end of the run");
  check_game_file(game_directory->sample(), game_directory->game_file());
  return 0;
}
