// zorbl-edit: the save-game editor of Zorbletronix, on the terminal it was started from.

#include "console/console.hpp"
#include "editor/main_menu.hpp"
#include "host/session.hpp"

int main() {
  try {
    host::Session session;
    console::Console con(session.ports());
    return con.run([](console::Console& c) { editor::run_main_menu(c); });
  } catch (const host::TerminalLost&) {
    return 1;
  }
}
