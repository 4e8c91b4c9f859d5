// A test-only Windows program: the host of the editor around a program whose console is closed
// under it while it waits for a key, with the game's file open. The close event comes from a
// thread of its own that calls the control handler as the system would (wine sends no such event
// when its terminal goes), so that a test can see the run end in order: status 129, the console
// given back, and main() reached, which says so.

#include "console/console.hpp"
#include "host/run_session.hpp"
#include "host/windows/end_watch.hpp"

namespace {

DWORD WINAPI close_the_console(LPVOID) {
  host::console_control_handler(CTRL_CLOSE_EVENT);
  return 0;
}

}  // namespace

int main() {
  const int status = host::run_session([](console::Console& con) {
    con.clear_screen();
    con.write_line("The console closes while a key is awaited");
    con.open_binary("zorbl.cfg", 1);
    const HANDLE closer = CreateThread(nullptr, 0, close_the_console, nullptr, 0, nullptr);
    if (closer) CloseHandle(closer);
    con.read_key();
  });
  // Reached only when the run came to its end in order; the handler's last resort, after its wait,
  // ends the process from its own thread while this one still waits.
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "ended in order", 14, &written, nullptr);
  return status;
}
