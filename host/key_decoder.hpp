#pragma once
// The key decoder: the bytes a terminal sends, turned into PC keystrokes. It is pure: bytes and the
// passing of time go in, keystrokes come out.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keystroke.hpp"

namespace host {

using Clock = std::chrono::steady_clock;

class KeyDecoder {
 public:
  struct Options {
    // The terminal's erase character (termios VERASE): it is Backspace.
    std::uint8_t erase_character = 127;
    // How long a lone Escape waits for the rest of a sequence.
    std::chrono::milliseconds escape_wait{25};
  };

  KeyDecoder();
  explicit KeyDecoder(Options options);

  // Takes bytes that arrived from the terminal at `now`.
  void feed(std::string_view bytes, Clock::time_point now);
  // The next complete keystroke; a partial sequence completes as what it is once its wait is over.
  std::optional<console::Keystroke> next(Clock::time_point now);
  // When a partial sequence is held: the moment at which it is decided without further bytes.
  std::optional<Clock::time_point> deadline() const;

 private:
  Options options_;
  std::string pending_;
  Clock::time_point pending_since_{};
  std::deque<console::Keystroke> ready_;
};

}  // namespace host
