#pragma once
// The page around the program: the few calls through which the program reaches the browser. The
// page's script (host/web/page/) answers them. A call that waits (for an event, a frame, a file)
// suspends the program and gives the browser back its thread until the answer comes (emscripten's
// asyncify): nothing spins, and the page needs no cross-origin isolation, so that any static
// server serves it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::page {

// What the page has for the program.
struct PageEvent {
  enum class Kind : std::uint8_t {
    none,   // nothing came in time
    key,    // a key press: `text` is key, code and the modifiers (read_key_event)
    paste,  // pasted text, in UTF-8
  };
  Kind kind = Kind::none;
  std::string text;
};

// Hands the painter one picture's changes (host/web/pure/cell_changes.hpp); the page reads them before
// the call returns.
void paint_cells(const std::vector<std::uint16_t>& words);

// The next event, waiting for one at most `milliseconds` (for ever when negative): the page has
// its turn meanwhile. An event already waiting comes at once.
PageEvent wait_event(int milliseconds);
// The next event if one is waiting now, without giving the page its turn.
PageEvent poll_event();
// Lets `milliseconds` pass on the browser's timers, the page's events left waiting.
void sleep(int milliseconds);

// Waits until the page has a game folder (or file) to work on and asks for a run.
void wait_for_start();
// The run is over with `status`: the page keeps the last picture and offers to start again.
void run_ended(int status);

// The page's file services, on the folder the player opened (or on the file the page holds): each
// gives the name of the DOMException it met (empty for none) in `error`.
struct FileAnswer {
  int value = -1;     // the handle, the size, the bytes written, or the number of names
  std::string error;  // DOMException.name, or "" when it went well
  std::string bytes;  // what a read gave, or the names
};
FileAnswer open_file(std::string_view name, bool create);
// The names of the folder's entries (files and folders), each followed by a zero byte, in `bytes`;
// `value` is their number.
FileAnswer folder_names();
FileAnswer write_file(int handle, std::int64_t position, std::string_view bytes);
FileAnswer read_file(int handle, std::int64_t position, std::size_t most);
void close_file(int handle);
// Removes the file of that name, which the program created.
FileAnswer remove_file(std::string_view name);

// A line for the browser's console, where the fatal report also goes when it has no screen.
void log(std::string_view text);

}  // namespace host::page
