#include "editor/main_menu.hpp"

#include <array>

#include "editor/exit_screen.hpp"
#include "editor/setting_editor.hpp"

namespace editor {

namespace {

constexpr const char* title_banner =
    " Z O R B L E T R O N I X    R E G I S T E R E D   S A V E G A M E    E D I T O R";

constexpr std::array<const char*, 4> option_lines{
    "1 - Select track ",
    "2 - Edit # of Hogs",
    "3 - Select League",
    "4 - Select regular/bonus race",
};

void draw_menu(console::Console& con) {
  con.clear_screen();
  con.write_line(title_banner);
  for (int row = 2; row <= 4; ++row) con.write_line("");
  for (const char* line : option_lines) {
    con.tab_to(27);
    con.write_line(line);
  }
  con.write_line("");
  con.write_line("");
  con.tab_to(25);
  con.write_line("Select an option (enter to quit):");
  con.move_cursor(11, 58);
}

}  // namespace

void run_main_menu(console::Console& con) {
  for (;;) {
    draw_menu(con);
    const console::Text choice = con.read_key();
    if (choice == "1" || choice == "2" || choice == "3" || choice == "4") {
      edit_setting(con, choice);
      continue;
    }
    // Every key whose value is 0 leaves: Enter, Escape, letters, the extended keys. "%" has no
    // value at all and ends the run with the report.
    if (con.text_value(choice) == 0) run_exit_screen(con);
    con.write_line("");
    con.write_line("Try again!");
    con.read_key();
  }
}

}  // namespace editor
