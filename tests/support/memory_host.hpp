#pragma once
// The console's host in memory: a display that keeps every picture, a scripted key queue and a
// standard output that collects what is written. The whole editor runs on it in a test.

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "tests/support/platform_file_host.hpp"

namespace testing_support {

class MemoryDisplay final : public console::Display {
 public:
  void present(const console::ConsoleState& state) override {
    last = state;
    ++pictures;
    if (keep_pictures) shown.push_back(state);
  }
  void present_frame(const console::ConsoleState& state) override {
    last = state;
    frames.push_back(state);
  }
  console::ConsoleState last{};
  int pictures = 0;
  std::vector<console::ConsoleState> frames;
  bool keep_pictures = false;  // when set, every picture is kept in `shown`
  std::vector<console::ConsoleState> shown;
};

// A key queue given in advance. Keys marked as typed ahead are waiting together; the queue ends
// (as redirected input ends) when it runs out, unless `never_ends` is set, in which case it reports
// no key waiting and a wait for a key ends the queue.
class ScriptedKeys final : public console::KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::vector<console::Keystroke> keys) : queue(keys.begin(), keys.end()) {}

  std::optional<console::Keystroke> wait_key() override {
    if (queue.empty()) return std::nullopt;
    auto key = queue.front();
    queue.pop_front();
    ++taken;
    return key;
  }
  std::optional<console::Keystroke> ready_key() override {
    if (late_keys.erase(taken) > 0) return std::nullopt;
    if (queue.empty() || polls_before_ready > 0) {
      if (polls_before_ready > 0) --polls_before_ready;
      return std::nullopt;
    }
    return wait_key();
  }
  // A key typed after a pause is not waiting until a wait takes it or a poll has found nothing.
  bool key_waiting() override { return !queue.empty() && !late_keys.contains(taken); }
  // Counts the calls; drops the queue only when asked to, since a scripted queue is not "typed
  // ahead" unless the test says so.
  void discard_waiting() override {
    ++discards;
    if (discard_empties_queue) {
      queue.clear();
      late_keys.erase(late_keys.lower_bound(taken), late_keys.end());
    }
  }
  void pause(std::chrono::milliseconds) override { ++pauses; }

  // Adds the characters of `text` as character keystrokes.
  void type(std::string_view text) {
    for (char c : text) queue.push_back(console::Keystroke::character(static_cast<std::uint8_t>(c)));
  }
  void press(console::Keystroke key) { queue.push_back(key); }
  // The next key added is typed after a pause: the program has handled everything before it.
  void pause_typing() { late_keys.insert(taken + static_cast<int>(queue.size())); }
  // Adds the characters of `text`, each typed after a pause, as a user types by hand.
  void type_slowly(std::string_view text) {
    for (char c : text) {
      pause_typing();
      type(std::string_view(&c, 1));
    }
  }

  std::deque<console::Keystroke> queue;
  int taken = 0;
  int discards = 0;
  int pauses = 0;
  int polls_before_ready = 0;  // ready_key() finds nothing this many times before the queue shows
  bool discard_empties_queue = false;
  std::set<int> late_keys;  // numbers (counted from 0 over the whole run) of keys typed after a pause
};

class MemoryOutput final : public console::StandardOutput {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// One whole run on the memory host; `flags` say which streams count as the console.
struct MemoryRun {
  MemoryDisplay display;
  ScriptedKeys keys;
  MemoryOutput out;
  PlatformFiles files;
  console::ConsoleFlags flags{};

  console::HostPorts ports() { return console::HostPorts{display, keys, out, files, flags}; }
};

// The characters of a row of the grid (1-based), as bytes.
std::string row_text(const console::ConsoleState& state, int row);
// The characters of a row with its trailing blanks removed.
std::string row_trimmed(const console::ConsoleState& state, int row);
// The rows of the grid as a fixture: one line per row, trailing blanks removed.
std::string screen_text(const console::ConsoleState& state);

}  // namespace testing_support
