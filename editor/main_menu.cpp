#include "editor/main_menu.hpp"

#include <array>
#include <string_view>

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
constexpr std::string_view menu_prompt = "Select an option (enter to quit):";
constexpr int prompt_column = 25;

void draw_menu(console::Console& con) {
  con.clear_screen();
  con.write_line(title_banner);
  for (int row = 2; row <= 4; ++row) con.write_line("");
  for (const char* line : option_lines) {
    con.tab_to(27);
    con.write_line(line);
  }
  for (int row = 9; row <= 10; ++row) con.write_line("");
  con.tab_to(prompt_column);
  con.write_line(console::Text(menu_prompt));
  con.move_cursor(11, prompt_column + static_cast<int>(menu_prompt.size()));  // behind the prompt's end
}

}  // namespace

void run_main_menu(console::Console& con) {
  for (;;) {
    draw_menu(con);
    const console::Text choice = con.read_key();
    if (const Setting* setting = setting_of(choice)) {  // the menu keys of the setting table, "1" to "4"
      edit_setting(con, *setting);
      continue;
    }
    // Any other key of value 0 leaves (Enter, Escape, letters, extended keys); "%" ends with the report.
    if (con.text_value(choice) == 0) run_exit_screen(con);
    con.write_line("");
    con.write_line("Try again!");
    con.read_key();
  }
}

}  // namespace editor
