// A test-only Windows program: the host of the editor around a program that crashes on purpose
// once a key is pressed (an access violation), so that a test can see the console given back by
// the crash filter.

#include "console/console.hpp"
#include "host/run_session.hpp"
#include "host/windows/win32.hpp"

int main() {
  return host::run_session([](console::Console& con) {
    con.clear_screen();
    con.set_colour(14, 1);
    con.write_line("Any key crashes the program");
    // The cursor is hidden while the program runs; the crash must give it back.
    con.read_key();
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return;
  });
}
