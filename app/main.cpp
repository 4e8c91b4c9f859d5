// zorbl-edit: the save-game editor of Zorbletronix, on the terminal it was started from.

#include "console/console.hpp"
#include "editor/main_menu.hpp"
#include "host/run_session.hpp"
#include "host/standard_streams.hpp"

int main() {
  host::make_standard_streams_safe();
  return host::run_session([](console::Console& con) { editor::run_main_menu(con); });
}
