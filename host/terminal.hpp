#pragma once
// The terminal as a resource: every change made to it records its own undo, and the undo list runs
// in reverse on every way out.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

namespace host {

// The terminal went away (the emulator closed, the line hung up): the run ends in order.
struct TerminalLost {};

class Terminal {
 public:
  // Takes over the terminal on `fd` (not owned).
  explicit Terminal(int fd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int fd() const { return fd_; }

  // Raw input, no echo, no signal or flow-control keys, no output translation; the cursor hidden
  // and automatic wrap off. Each change records its undo.
  void take_over();
  // Runs the undo list in reverse; the terminal is as it was found. Safe to call twice.
  void give_back();

  // Records a change of the terminal made elsewhere (a keyboard protocol), undone with the rest.
  void add_undo(std::string restore_bytes);

  // Writes all bytes; throws TerminalLost when the terminal is gone.
  void write_all(std::string_view bytes);
  // Reads what is there, waiting at most `timeout` (forever when std::nullopt); an empty result
  // means nothing came. Throws TerminalLost when the terminal is gone.
  std::string read_some(std::optional<std::chrono::milliseconds> timeout);
  // Whether bytes are waiting to be read now.
  bool readable_now();

  // The terminal's erase character (VERASE), as found at start.
  unsigned char erase_character() const { return erase_character_; }
  // Rows and columns, as the terminal reports them now; 25 by 80 when it cannot tell.
  std::pair<int, int> size() const;

  // The bytes and the mode that the emergency restore of a crash writes back.
  const std::string& restore_bytes() const { return restore_bytes_; }
  const termios* saved_modes() const { return saved_ ? &*saved_ : nullptr; }

 private:
  int fd_;
  std::optional<termios> saved_;
  std::string restore_bytes_;  // escape sequences that undo the output changes, in undo order
  bool taken_ = false;
  unsigned char erase_character_ = 127;
};

}  // namespace host
