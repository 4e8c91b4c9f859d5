#pragma once
// The terminal as a resource: every change made to it records its own undo step, and the undo list
// runs in reverse on every way out. A copy of the undo is kept ready for the crash handler.

#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class SignalWatch;

// The terminal went away (the emulator closed, the line hung up): the run ends in order.
struct TerminalLost {};

class Terminal {
 public:
  // The terminal on `fd` (not owned). Its waits act on the signals of `signals`.
  Terminal(int fd, SignalWatch& signals);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int fd() const { return fd_; }

  // Raw input, no echo, no signal or flow-control keys, no output translation; the cursor hidden
  // and automatic wrap off; the changes made through apply_change() again. Each change records its
  // undo. The modes to give back are the ones found now. Does nothing while the terminal is taken.
  void take_over();
  // Runs the undo list in reverse; the terminal is as take_over() found it. Safe to call twice.
  void give_back();
  // Sets the program's modes and output changes once more, for when someone else may have changed
  // them (the program was stopped and continued from outside).
  void reassert();
  bool taken() const { return taken_; }

  // Sends `apply` and records `undo` to go with the rest; after a stop and a return the change is
  // made again. For changes such as a keyboard protocol. `again`, when given, is what reassert()
  // sends instead of `apply`, for a change that must not be made twice while it is still in force
  // (a push on the terminal's stack of keyboard modes).
  void apply_change(std::string apply, std::string undo, std::optional<std::string> again = std::nullopt);

  // Writes all bytes; throws TerminalLost when the terminal is gone.
  void write_all(std::string_view bytes);
  // Reads what is there, waiting at most `timeout` (forever when std::nullopt); an empty result
  // means nothing came (or a signal was acted on). Throws TerminalLost when the terminal is gone.
  std::string read_some(std::optional<std::chrono::milliseconds> timeout);
  // The same, letting signals wait: for the last reads of an end, which no signal interrupts.
  std::string read_quietly(std::chrono::milliseconds timeout);
  // Whether bytes are waiting to be read now.
  bool readable_now();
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
  };

  void record(UndoStep step);
  // Hands the undo as it stands to the crash handler.
  void publish_emergency_restore() const;
  void apply_output_changes();
  // Reads what is there once `fd_` is readable; throws TerminalLost when the terminal is gone.
  std::string read_ready();
  [[noreturn]] void lose();

  int fd_;
  SignalWatch& signals_;
  std::optional<termios> saved_;  // the modes as found
  std::optional<termios> raw_;    // the program's modes
  std::vector<UndoStep> undo_;    // in the order the changes were made; run from the back
  std::vector<Change> changes_;   // made again at each take_over()
  bool taken_ = false;
  bool lost_ = false;
  unsigned char erase_character_ = 127;
};

}  // namespace host
