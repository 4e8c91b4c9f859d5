/* zorbl-c-ncurses-peer: the editor's title menu drawn by a small C program on ncurses, linked as a
 * distribution links its C programs (libncursesw and libtinfo as shared libraries, the C library).
 * It is what a user compares the editor's start-up with: the C programs that share the terminal
 * load no C++ run-time. It sets the terminal up as the other peer does, draws the menu, waits for a
 * key and gives the terminal back; it edits nothing. */

#include <curses.h>
#include <locale.h>

struct menu_line {
  int row; /* 0-based, as curses counts */
  int column;
  const char* text;
};

static const struct menu_line menu[] = {
    {0, 0, " Z O R B L E T R O N I X    R E G I S T E R E D   S A V E G A M E    E D I T O R"},
    {4, 26, "1 - Select track "},
    {5, 26, "2 - Edit # of Hogs"},
    {6, 26, "3 - Select League"},
    {7, 26, "4 - Select regular/bonus race"},
    {10, 24, "Select an option (enter to quit):"},
};

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  start_color();
  curs_set(0);
  for (size_t i = 0; i < sizeof menu / sizeof menu[0]; ++i)
    mvaddstr(menu[i].row, menu[i].column, menu[i].text);
  /* Behind the colon of the prompt, where the editor leaves its print position. */
  move(10, 57);
  refresh();
  getch();
  endwin();
  return 0;
}
