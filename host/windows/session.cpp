#include "host/windows/session.hpp"

#include <cstdlib>
#include <cstring>

#include "host/windows/console_keys.hpp"
#include "host/windows/handle_keys.hpp"

namespace host {

namespace {

// A stream is the console when the console takes its modes: a file, a pipe and the null device
// refuse them.
bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Whether the program runs under wine. Wine's console takes the virtual-terminal mode but does not
// carry the sequences out in its own cells: it passes them on to the Unix terminal as they are and
// keeps them in its cells as characters, from which it later redraws parts of the terminal. Its
// cells are what it shows faithfully, so under wine the grid is written cell by cell.
bool running_on_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// ZORBL_CONSOLE_OUTPUT chooses the way of drawing: "cells" writes the grid cell by cell even where
// the console takes escape sequences (for consoles whose sequences are broken), "vt" asks for the
// sequences even under wine. Otherwise the sequences are used wherever the console takes them.
bool escape_sequences_wanted() {
  const char* output = std::getenv("ZORBL_CONSOLE_OUTPUT");
  if (output && std::strcmp(output, "cells") == 0) return false;
  if (output && std::strcmp(output, "vt") == 0) return true;
  return !running_on_wine();
}

// The grid with nowhere to show it: no console, nothing waits.
class NoDisplay final : public console::Display {
 public:
  void present(const console::ConsoleState&) override {}
  void present_frame(const console::ConsoleState&) override {}
};

}  // namespace

Session::Session(EndWatch& watch) : watch_(watch), out_(GetStdHandle(STD_OUTPUT_HANDLE)) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  flags_.output_is_console = is_console(output);
  flags_.input_is_console = is_console(input);

  // The grid is shown on standard output's console, else on the process's console if it has one.
  if (!flags_.output_is_console) {
    own_output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    output = is_console(own_output_) ? own_output_ : INVALID_HANDLE_VALUE;
  }

  console_ = std::make_unique<WindowsConsole>(flags_.input_is_console ? input : INVALID_HANDLE_VALUE, output);
  if (output != INVALID_HANDLE_VALUE) {
    console_->take_over(escape_sequences_wanted());
    auto display = std::make_unique<ConsoleDisplay>(*console_, watch_);
    console_display_ = display.get();
    display_ = std::move(display);
  } else {
    if (flags_.input_is_console) console_->take_over();
    display_ = std::make_unique<NoDisplay>();
  }

  if (flags_.input_is_console) {
    keys_ = std::make_unique<ConsoleKeys>(input, watch_, [this] {
      if (console_display_) console_display_->resize();
    });
  } else {
    keys_ = std::make_unique<HandleKeys>(input);
  }
}

Session::~Session() {
  give_back();
  if (own_output_ != INVALID_HANDLE_VALUE) CloseHandle(own_output_);
}

void Session::give_back() {
  if (console_) console_->give_back();
}

console::HostPorts Session::ports() {
  return console::HostPorts{*display_, *keys_, out_, files_, flags_};
}

int run_session(const std::function<void(console::Console&)>& program) {
  // The watch comes first, so that an end asked for during the start is recorded, not lost.
  EndWatch watch;
  try {
    Session session(watch);
    console::Console con(session.ports());
    int status;
    try {
      status = con.run(program);
    } catch (const EndRequested& end) {
      con.close_all_files();
      status = end.exit_status;
    } catch (const ConsoleLost&) {
      con.close_all_files();
      status = 1;
    }
    session.give_back();
    return status;
  } catch (const EndRequested& end) {
    return end.exit_status;
  } catch (const ConsoleLost&) {
    return 1;
  }
}

}  // namespace host
