#pragma once
// The benchmark's peer: the same grid shown through ncurses instead of our renderer, and keys read
// with getch. Each picture is one refresh; frames keep the display's pace as ours do.

#include <array>
#include <bitset>
#include <chrono>
#include <optional>

#include "console/host_ports.hpp"

namespace bench {

class NcursesDisplay final : public console::Display {
 public:
  // Starts curses on the terminal of standard output; the destructor ends it.
  NcursesDisplay();
  ~NcursesDisplay() override;
  NcursesDisplay(const NcursesDisplay&) = delete;
  NcursesDisplay& operator=(const NcursesDisplay&) = delete;

  void present(const console::ConsoleState& state) override;
  void present_frame(const console::ConsoleState& state) override;

 private:
  short pair_of(int foreground, int background);

  // What has been handed to curses so far: only changed cells are drawn into its window again,
  // so that curses is given no more work than it needs.
  decltype(console::ConsoleState::cells) drawn_{};
  bool drawn_valid_ = false;
  std::optional<bool> cursor_shown_;
  std::optional<console::CursorShape> cursor_shape_;
  std::bitset<256> pairs_made_;
  std::chrono::steady_clock::time_point last_frame_{};
};

class NcursesKeys final : public console::KeySource {
 public:
  std::optional<console::Keystroke> wait_key() override;
  std::optional<console::Keystroke> ready_key() override;
  bool key_waiting() override;
  void discard_waiting() override;
  void pause(std::chrono::milliseconds length) override;

 private:
  std::optional<console::Keystroke> peeked_;
};

}  // namespace bench
