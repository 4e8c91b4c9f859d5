// zorbl-edit in a web page: the editor, run again each time the page asks.

#include "editor/main_menu.hpp"
#include "host/run_session.hpp"
#include "host/run_status_report.hpp"

int main() {
  for (;;) host::session_ended(host::run_session([](console::Console& con) { editor::run_main_menu(con); }));
}
