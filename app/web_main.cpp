// zorbl-edit in a web page: the editor, run again each time the page asks.

#include "editor/main_menu.hpp"
#include "host/run_session.hpp"

int main() {
  for (;;) host::run_session([](console::Console& con) { editor::run_main_menu(con); });
}
