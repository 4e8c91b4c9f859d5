#include "host/windows/windows_console.hpp"

#include <algorithm>

#include "host/terminal/cursor_sequences.hpp"
#include "host/terminal/sgr.hpp"
#include "host/windows/console_sequences.hpp"
#include "host/windows/end_watch.hpp"

namespace host {

namespace {

// The modes as the console headers name them, for consoles whose headers are older than the modes.
constexpr DWORD virtual_terminal_processing = 0x0004;
constexpr DWORD disable_newline_auto_return = 0x0008;
constexpr DWORD wrap_at_eol_output = 0x0002;
constexpr DWORD processed_output = 0x0001;
constexpr DWORD window_input = 0x0008;
constexpr DWORD extended_flags = 0x0080;
constexpr DWORD quick_edit_mode = 0x0040;
constexpr DWORD insert_mode = 0x0020;
constexpr UINT utf8_code_page = 65001;

}  // namespace

WindowsConsole::WindowsConsole(HANDLE input, HANDLE output) : input_(input), output_(output) {}

WindowsConsole::~WindowsConsole() {
  give_back();
}

void WindowsConsole::publish() const {
  ConsoleRestore restore;
  if (saved_input_mode_) {
    restore.input = input_;
    restore.input_mode = *saved_input_mode_;
  }
  if (saved_output_mode_) {
    restore.output = output_;
    restore.output_mode = *saved_output_mode_;
    restore.output_code_page = saved_output_code_page_;
    restore.attributes = saved_attributes_;
    restore.vt = vt_;
    if (saved_cursor_) restore.cursor = *saved_cursor_;
  }
  EndWatch::publish_restore(restore);
}

void WindowsConsole::take_over(bool allow_vt) {
  if (taken_) return;
  taken_ = true;

  // Every setting is recorded, and the copy published, before it is changed: a crash in between
  // still gives it back.
  DWORD mode = 0;
  if (input_ != INVALID_HANDLE_VALUE && GetConsoleMode(input_, &mode)) saved_input_mode_ = mode;
  if (output_ != INVALID_HANDLE_VALUE && GetConsoleMode(output_, &mode)) {
    saved_output_mode_ = mode;
    saved_output_code_page_ = GetConsoleOutputCP();
    CONSOLE_CURSOR_INFO cursor{};
    if (GetConsoleCursorInfo(output_, &cursor)) saved_cursor_ = cursor;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output_, &info)) saved_attributes_ = info.wAttributes;
  }
  publish();

  if (saved_input_mode_) {
    // Quick edit and insert mode stay as the user set them; they count only with the extended flag.
    SetConsoleMode(input_,
                   extended_flags | window_input | (*saved_input_mode_ & (quick_edit_mode | insert_mode)));
  }
  if (saved_output_mode_) {
    const DWORD vt_mode = (*saved_output_mode_ & ~wrap_at_eol_output) | processed_output |
                          virtual_terminal_processing | disable_newline_auto_return;
    // The renderer counts on a line feed that only moves down: a console that takes the sequences
    // but not the switch of the return gets the grid cell by cell instead.
    vt_ = allow_vt && SetConsoleMode(output_, vt_mode);
    if (vt_) SetConsoleOutputCP(utf8_code_page);
    publish();
    if (saved_cursor_) {
      CONSOLE_CURSOR_INFO hidden = *saved_cursor_;
      hidden.bVisible = FALSE;
      SetConsoleCursorInfo(output_, &hidden);
    }
  }
}

void WindowsConsole::give_back() {
  if (!taken_) return;
  taken_ = false;
  EndWatch::clear_restore();
  if (saved_output_mode_) {
    // The colours and the cursor's shape that the renderer changes are put back to the user's; the
    // cursor is shown again as the saved cursor information has it.
    if (vt_) write_sequences(output_, {default_colours, cursor_style(console::CursorShape::user)});
    SetConsoleTextAttribute(output_, saved_attributes_);
    if (saved_cursor_) SetConsoleCursorInfo(output_, &*saved_cursor_);
    SetConsoleMode(output_, *saved_output_mode_);
    if (saved_output_code_page_ != 0) SetConsoleOutputCP(saved_output_code_page_);
  }
  if (saved_input_mode_) SetConsoleMode(input_, *saved_input_mode_);
  vt_ = false;
}

bool WindowsConsole::write_utf8(std::string_view bytes) {
  if (bytes.empty()) return true;
  // Written as UTF-16, which every console takes whatever its code page.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  wide_.resize(static_cast<std::size_t>(std::max(length, 0)));
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), wide_.data(), length);
  const wchar_t* next = wide_.data();
  DWORD left = static_cast<DWORD>(wide_.size());
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(output_, next, left, &written, nullptr) || written == 0) return false;
    next += written;
    left -= written;
  }
  return true;
}

WindowsConsole::Window WindowsConsole::window() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output_ != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(output_, &info)) {
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (rows > 0 && columns > 0) return Window{COORD{info.srWindow.Left, info.srWindow.Top}, rows, columns};
  }
  return Window{};
}

}  // namespace host
