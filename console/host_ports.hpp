#pragma once
// The ports through which the console reaches its host: the small interfaces below and the file
// services (file_host.hpp), handed over together at start as HostPorts. The console keeps all of its
// state in memory; these are the only ways out of it. Each platform's host implements them for its
// terminal or console; tests implement them in memory.

#include <chrono>
#include <optional>
#include <string_view>

#include "console/console_state.hpp"
#include "console/file_host.hpp"
#include "console/keystroke.hpp"

namespace console {

// Shows the grid. Each call presents one whole picture: the cells and the cursor as they stand.
class Display {
 public:
  virtual ~Display() = default;
  // The picture as it stands; called before every wait for a key and before the program ends.
  virtual void present(const ConsoleState& state) = 0;
  // One frame of an animation, shown on its own at the display's pace (at most one per refresh).
  virtual void present_frame(const ConsoleState& state) = 0;
  // Whether the frames are shown somewhere, at the display's pace: where they are not, an animation
  // has nobody to run for.
  virtual bool shows_frames() const { return false; }
};

// The keyboard queue.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next keystroke; std::nullopt once the input has ended for good.
  virtual std::optional<Keystroke> wait_key() = 0;
  // The next keystroke if one is waiting now, without waiting; std::nullopt when none is.
  virtual std::optional<Keystroke> ready_key() = 0;
  // Whether redirected input has ended for good, as found by the last look for a key.
  virtual bool input_ended() const { return false; }
  // Whether a keystroke is waiting now.
  virtual bool key_waiting() = 0;
  // Drops every keystroke that is waiting.
  virtual void discard_waiting() = 0;
  // Lets a short while pass (the pause before the closing key), without taking keys.
  virtual void pause(std::chrono::milliseconds length) = 0;
};

// The process's standard output: the fatal report and the beep when it is not the console.
class StandardOutput {
 public:
  virtual ~StandardOutput() = default;
  // Writes the bytes; a failed write (a closed pipe, a full disk) is ignored, as the report has no
  // one left to tell.
  virtual void write(std::string_view bytes) = 0;
};

// Whether each standard stream is the console itself (a terminal), as found at start.
struct ConsoleFlags {
  bool input_is_console = false;
  bool output_is_console = false;
};

// What the host hands the console at start.
struct HostPorts {
  Display& display;
  KeySource& keys;
  StandardOutput& out;
  FileHost& files;
  ConsoleFlags flags;
};

}  // namespace console
