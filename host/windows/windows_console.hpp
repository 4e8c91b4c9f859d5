#pragma once
// The Windows console as a resource: its input and output modes, its output code page, its cursor
// and its colours as found at start are recorded before anything is changed, and given back on
// every way out; a copy of them is kept ready for the crash filter and the control handler.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/windows/win32.hpp"

namespace host {

class WindowsConsole {
 public:
  // The console's input (INVALID_HANDLE_VALUE when standard input is not the console) and output
  // (INVALID_HANDLE_VALUE when there is none to draw on); neither is owned.
  WindowsConsole(HANDLE input, HANDLE output);
  ~WindowsConsole();
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // Input: no line editing, no echo, no processed keys (Ctrl-C is a key), window size events on,
  // mouse events off. Output: virtual-terminal sequences with no automatic return at a line feed
  // and no wrap at the right edge, UTF-8 as the output code page, the cursor hidden. When the
  // console refuses the sequences (consoles before Windows 10 1511), the output stays as it was and
  // vt() is false: the grid is then written cell by cell; so it is too without `allow_vt`.
  void take_over(bool allow_vt = true);
  // Everything as take_over() found it; safe to call twice.
  void give_back();
  bool vt() const { return vt_; }

  HANDLE input() const { return input_; }
  HANDLE output() const { return output_; }

  // Writes UTF-8 text to the console; false when it cannot (its window closed under the program).
  bool write_utf8(std::string_view bytes);
  // The console's window (not its buffer): its top-left cell in the buffer, its rows and columns;
  // 25 by 80 at the buffer's start when it cannot tell.
  struct Window {
    COORD origin{0, 0};
    int rows = 25;
    int columns = 80;
  };
  Window window() const;
  std::pair<int, int> window_size() const {
    const Window w = window();
    return {w.rows, w.columns};
  }
  // The cursor's size as found at start, in percent of the cell.
  int user_cursor_size() const { return saved_cursor_ ? static_cast<int>(saved_cursor_->dwSize) : 25; }

 private:
  void publish() const;

  HANDLE input_;
  HANDLE output_;
  bool taken_ = false;
  bool vt_ = false;
  std::optional<DWORD> saved_input_mode_;
  std::optional<DWORD> saved_output_mode_;
  UINT saved_output_code_page_ = 0;
  std::optional<CONSOLE_CURSOR_INFO> saved_cursor_;
  WORD saved_attributes_ = 0x07;
  std::wstring wide_;  // the buffer of the last write, kept for its capacity
};

}  // namespace host
