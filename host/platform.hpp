#pragma once
// What a platform supplies to the run loop (host/run_loop): its surface, its key source, its file
// services, its events and, on a terminal, the terminal link. The loop decides; the platform only
// waits and reports.
//
// The contract, for every platform (POSIX, Windows, a web page):
// - wait() waits for the next thing that happens and says what it was. It calls nothing of the
//   loop's, draws nothing and throws nothing: a key, a terminal's bytes, a resize, a request to end
//   or to stop all come back as a WaitResult, and the loop acts on it. Signal handlers, control
//   handlers and page callbacks only record what came and wake the wait.
// - Events recorded before a wait are reported before it blocks, even when its deadline has passed.
// - The surface draws the pictures the loop hands it; the loop keeps the last one for a repaint.
// - A platform that cannot block (a web page) waits by giving the page its turn: an asynchronous
//   call of the page's script (EM_ASYNC_JS, through ASYNCIFY) that comes back when a key press or
//   a paste was recorded, or the deadline passed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_state.hpp"
#include "console/file_host.hpp"
#include "console/host_ports.hpp"
#include "console/keystroke.hpp"
#include "host/clock.hpp"
#include "host/terminal/terminal_quirks.hpp"

namespace host {

// What one wait found.
struct WaitResult {
  enum class Kind : std::uint8_t {
    nothing,         // the deadline came first (or a wake that brought nothing)
    terminal_bytes,  // `bytes` from a terminal: keys and answers, for the key decoder
    stream_bytes,    // `bytes` of redirected input: each a keystroke, as host/stream_text.hpp reads them
    keys,            // `keys` as the platform delivers them whole (a console's key events)
    input_ended,     // redirected input has no more bytes
    resized,         // the window has a new size
    suspend,         // stop, as Ctrl-Z from another shell asks; the terminal is given back meanwhile
    continued,       // continued after a stop that was not the program's own: take the terminal again
    end,             // the run ends from outside, with `exit_status`
    lost,            // the terminal or console went away
  };
  Kind kind = Kind::nothing;
  std::string bytes;
  std::vector<console::Keystroke> keys;
  int exit_status = 0;

  static WaitResult of(Kind kind) {
    WaitResult result;
    result.kind = kind;
    return result;
  }
  static WaitResult of_bytes(Kind kind, std::string bytes) {
    WaitResult result = of(kind);
    result.bytes = std::move(bytes);
    return result;
  }
  static WaitResult of_keys(std::vector<console::Keystroke> keys) {
    WaitResult result = of(Kind::keys);
    result.keys = std::move(keys);
    return result;
  }
  static WaitResult end_of_run(int exit_status) {
    WaitResult result = of(Kind::end);
    result.exit_status = exit_status;
    return result;
  }
};

// What a wait listens for.
enum class Listen : std::uint8_t {
  input_and_events,  // keys and every event: the wait for a key
  events,            // events only, keys stay where they are: the pace of frames, a pause
  terminal_answers,  // the terminal's bytes only, events stay recorded: the last answers at the end
};

// Where the grid is shown.
class Surface {
 public:
  virtual ~Surface() = default;
  // Draws the picture, only what changed since the last one; false when the surface is gone.
  virtual bool draw(const console::ConsoleState& state) = 0;
  // What the surface shows is not known any more: the next picture is drawn whole.
  virtual void forget_contents() = 0;
  // The window has a new size, asked of it now: the next picture is drawn whole at that size.
  virtual void take_new_size() = 0;
  // The surface draws each picture whole when asked to (synchronised output).
  virtual void set_synchronized(bool) {}
  // What the terminal is now known to do (how it fills new cells, its colours, its cursor): the
  // surface of a terminal draws by it; the next picture is drawn whole.
  virtual void set_terminal_traits(const TerminalTraits&) {}
};

// The terminal that a platform draws on and may read its keys from, as the loop's terminal session
// (host/terminal_session) speaks to it. Each call that acts is false when the terminal is gone.
class TerminalLink {
 public:
  virtual ~TerminalLink() = default;

  // The terminal's erase character (Backspace), for the key decoder of terminal keys.
  virtual std::uint8_t erase_character() const { return 127; }
  // Sends bytes to the terminal the keys come from (the questions of the start).
  virtual bool send_to_terminal(std::string_view bytes) = 0;
  // Switches the keyboard protocol on until the end, and again after a stop.
  virtual bool use_keyboard_protocol() = 0;
  // What is known of the terminal that shows the grid before it is asked anything (TERM, its
  // terminfo entry, the environment); std::nullopt where the grid is shown on no terminal whose
  // quirks are decided here.
  virtual std::optional<TerminalFacts> terminal_facts() const = 0;
  // What gives the terminal's cursor back at every end from now on: the bytes that give its style
  // back and those that give its colour back (either empty where nothing is to be sent), in place
  // of what was said before.
  virtual bool give_cursor_back_with(std::string_view style, std::string_view colour) = 0;
  // The terminal marks pastes from now on (bracketed paste): switched off again at every end.
  virtual bool use_bracketed_paste() = 0;
  // Whether the terminal is there to read its last answers from.
  virtual bool terminal_in_use() const = 0;
  // Stops the process until it is continued (the terminal already given back).
  virtual void stop_process() = 0;
  // Takes the terminal over again after a stop.
  virtual bool take_over() = 0;
  // Sets the program's modes again, for when someone else may have changed them.
  virtual bool reassert() = 0;
};

class Platform {
 public:
  // Where the keys come from, which says how the loop reads them.
  enum class KeyOrigin : std::uint8_t {
    terminal,    // a terminal's bytes, through the key decoder; the terminal can be asked questions
    whole_keys,  // keystrokes that arrive whole (a Windows console's key events, a page's key presses)
    stream,      // redirected input: bytes as characters, read only as they are needed
  };

  virtual ~Platform() = default;

  virtual console::ConsoleFlags flags() const = 0;
  virtual KeyOrigin key_origin() const = 0;
  // Where the grid is shown; null when it is shown nowhere.
  virtual Surface* surface() = 0;
  virtual console::FileHost& files() = 0;
  // The terminal, on a platform that has one; null on a console, a page.
  virtual TerminalLink* terminal() { return nullptr; }

  // Waits until something happens or `deadline` passes (for ever without one). With a deadline,
  // redirected input is only looked at, never waited for.
  virtual WaitResult wait(std::optional<Clock::time_point> deadline, Listen listen) = 0;

  // Gives the terminal or console back as it was found; safe to call twice.
  virtual void give_back() = 0;
};

// The platform the program is built for, on the process's own streams, its terminal or console
// taken over. Signals and control events are recorded from before the take-over. Throws
// console::ProgramEnd when the terminal is gone before the run could start.
std::unique_ptr<Platform> make_platform();

}  // namespace host
