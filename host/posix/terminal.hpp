#pragma once
// The terminal as a resource: every change made to it records its own undo step, and the undo list
// runs in reverse on every way out. A copy of the undo is kept ready for the crash handler.

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class Terminal {
 public:
  // The terminal on `fd` (not owned).
  explicit Terminal(int fd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int fd() const { return fd_; }

  // Raw input, no echo, no signal or flow-control keys, no output translation; the cursor hidden
  // and automatic wrap off; the changes made through apply_change() again. Each change records its
  // undo. The modes to give back are the ones found now. Does nothing while the terminal is taken.
  // False when the terminal is gone.
  bool take_over();
  // Runs the undo list in reverse; the terminal is as take_over() found it. Safe to call twice.
  void give_back();
  // Sets the program's modes and output changes once more, for when someone else may have changed
  // them (the program was stopped and continued from outside). False when the terminal is gone.
  bool reassert();
  bool taken() const { return taken_; }

  // Sends `apply` and records `undo` to go with the rest; after a stop and a return the change is
  // made again. For changes such as a keyboard protocol. `again`, when given, is what reassert()
  // sends instead of `apply`, for a change that must not be made twice while it is still in force
  // (a push on the terminal's stack of keyboard modes). False when the terminal is gone.
  bool apply_change(std::string apply, std::string undo, std::optional<std::string> again = std::nullopt);

  // What gives the cursor back from now on, at every end and in the crash handler's copy: the
  // bytes of its style and of its colour (empty: nothing), in place of what was said before.
  void give_cursor_back_with(std::string style, std::string colour);

  // Writes all bytes; false when the terminal is gone.
  bool write_all(std::string_view bytes);
  // Reads what is there once the terminal is readable: empty when nothing was (an interrupted
  // read), std::nullopt when the terminal is gone.
  std::optional<std::string> read_ready();
  // Whether a read or a write has found the terminal gone.
  bool lost() const { return lost_; }

  // The terminal's erase character (VERASE), as found at start.
  unsigned char erase_character() const { return erase_character_; }
  // Rows and columns, as the terminal reports them now; 25 by 80 when it cannot tell.
  std::pair<int, int> size() const;

  // The bytes and the modes that the emergency restore of a crash writes back.
  std::string restore_bytes() const;
  const termios* saved_modes() const { return saved_ ? &*saved_ : nullptr; }

 private:
  // One undo step: bytes that undo an output change, or the modes to set again.
  struct UndoStep {
    std::string bytes;
    std::optional<termios> modes;
  };
  struct Change {
    std::string apply;
    std::string undo;
    std::optional<std::string> again;
    std::size_t step = 0;  // its undo's place on the undo list, while the terminal is taken
  };

  // Records the undo of changes_[change], and where it is.
  void record_undo_of(std::size_t change);
  void record(UndoStep step);
  // Hands the undo as it stands to the crash handler.
  void publish_emergency_restore() const;
  bool apply_output_changes();

  int fd_;
  std::optional<termios> saved_;  // the modes as found
  std::optional<termios> raw_;    // the program's modes
  std::vector<UndoStep> undo_;    // in the order the changes were made; run from the back
  std::vector<Change> changes_;   // made again at each take_over()
  bool taken_ = false;
  bool lost_ = false;
  unsigned char erase_character_ = 127;
};

}  // namespace host
