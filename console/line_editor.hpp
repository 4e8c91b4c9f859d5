#pragma once
// The state of one line being typed at a number prompt: the bytes, the cursor, the insert mode and
// the held run of typed-ahead characters. Nothing here touches the screen.

#include <cstddef>
#include <string_view>

#include "console/line_keys.hpp"
#include "console/text.hpp"

namespace console {

class LineEditor {
 public:
  static constexpr std::size_t longest_line = 255;
  static constexpr std::size_t longest_run = 16;

  // What a key of the table left for the number input to do.
  enum class Outcome : std::uint8_t { editing, beep, finished, break_pressed };

  const Text& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }
  bool insert_mode() const { return insert_mode_; }

  bool holding() const { return !run_.empty(); }
  bool run_full() const { return run_.size() >= longest_run; }
  // Holds a typed character; the caller puts a full run in first.
  void hold(std::uint8_t character) { run_.push_back(static_cast<char>(character)); }
  // Puts the held run into the line in one piece and empties the run. False when the line would
  // pass 255 bytes: then the whole run is refused and the line stays as it was.
  bool put_held_run();

  // Acts on a key of the table (anything but a typed character or a key not delivered).
  Outcome apply(LineKey key);

 private:
  // Inserts or overwrites `piece` at the cursor, which then stands behind it; false (and nothing
  // changed) when the line would pass 255 bytes.
  bool put(std::string_view piece);
  void move_word_left();
  void move_word_right();

  Text line_;
  std::size_t cursor_ = 0;
  bool insert_mode_ = false;
  Text run_;
};

}  // namespace console
