#include "editor/exit_screen.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace editor {

namespace {

using console::Text;

// Code page 437 bytes of the pictures below.
constexpr char vertical = '\xB3';    // │
constexpr char horizontal = '\xC4';  // ─
constexpr char middle_dot = '\xFA';  // ·
constexpr char corner_top_left = '\xDA';
constexpr char corner_top_right = '\xBF';
constexpr char corner_bottom_left = '\xC0';
constexpr char corner_bottom_right = '\xD9';
constexpr char shadow = '\xB1';      // ▒
constexpr char full_block = '\xDB';  // █
constexpr char upper_half = '\xDF';  // ▀
constexpr char lower_half = '\xDC';  // ▄

// The name in the logo, one "#" per pixel. Each text row holds two pixel rows as half blocks, so the
// eight pixel rows make the four rows inside the logo's box.
constexpr std::array<std::string_view, 8> logo_pixels{
    "#####  ###  ####  ####  #    ##### ##### ####   ###  #   # ### #   #",
    "##### ## ## ##### ##### #    ##### ##### ##### ## ## ##  # ### ## ##",
    "   ## #   # #   # #   # #    #       #   #   # #   # ### #  #   ### ",
    "  ##  #   # ##### ####  #    ####    #   ##### #   # # ###  #    #  ",
    " ##   #   # ####  ##### #    ####    #   ####  #   # #  ##  #    #  ",
    "##    #   # # ##  #   # #    #       #   # ##  #   # #   #  #   ### ",
    "##### ## ## #  ## ##### #### #####   #   #  ## ## ## #   # ### ## ##",
    "#####  ###  #   # ####  #### #####   #   #   #  ###  #   # ### #   #",
};

// Inside the box: two blanks, the name, two blanks.
constexpr std::size_t logo_inner_width = 72;
static_assert(std::all_of(logo_pixels.begin(), logo_pixels.end(),
                          [](std::string_view row) { return row.size() + 4 == logo_inner_width; }));

// One row of cells from two pixel rows: the upper one in the top half of each cell.
Text half_block_row(std::string_view upper, std::string_view lower) {
  Text cells;
  for (std::size_t x = 0; x < upper.size(); ++x) {
    const bool top = upper[x] == '#';
    const bool bottom = lower[x] == '#';
    cells.push_back(top && bottom ? full_block : top ? upper_half : bottom ? lower_half : ' ');
  }
  return cells;
}

// The six logo lines: the name in a box whose shadow falls to the right, from the second line on.
// So the first line is 76 characters long and the others 77; each begins with two blanks.
std::array<Text, 6> logo_lines() {
  const Text rule(logo_inner_width, horizontal);
  std::array<Text, 6> lines;
  lines[0] = Text("  ") + corner_top_left + rule + corner_top_right;
  for (std::size_t row = 0; row < 4; ++row) {
    lines[row + 1] = Text("  ") + vertical + "  " +
                     half_block_row(logo_pixels[2 * row], logo_pixels[2 * row + 1]) + "  " + vertical +
                     shadow;
  }
  lines[5] = Text("  ") + corner_bottom_left + rule + corner_bottom_right + shadow;
  return lines;
}

// One board of the list. The boards, their numbers and their sysops are invented; the telephone
// numbers lie in the 555-01xx block kept for fiction.
struct Board {
  std::string_view name;      // up to 19 characters
  std::string_view position;  // zone:net/node, up to 14 characters
  std::string_view phone;     // exactly 12 characters
  char nodes;                 // one digit
  std::string_view sysop;     // up to 17 characters
};

constexpr std::array<Board, 7> boards{{
    {"Hog Wash BBS", "1:555/101", "212-555-0147", '4', "Grease Monkey"},
    {"The Zorb Pit", "1:555/212", "312-555-0163", '2', "Captain Oink"},
    {"Bronze League HQ", "2:555/31", "415-555-0109", '6', "Lady Throttle"},
    {"Turbo Trough", "1:555/404", "602-555-0188", '1', "Sprocket"},
    {"Silver Sprocket", "3:555/77", "713-555-0125", '3', "Nitro Trotter"},
    {"Gold Rush Garage", "1:555/1200", "808-555-0192", '8', "Mud Flap"},
    {"Bonus Lap Lounge", "2:555/9", "907-555-0134", '5', "Chequered Flag"},
}};

constexpr std::size_t name_width = 19;
constexpr std::size_t position_width = 14;
constexpr std::size_t phone_width = 12;
constexpr std::size_t nodes_width = 5;  // the heading's width; the digit stands in its middle
constexpr std::size_t sysop_width = 17;

constexpr bool fits_its_columns(const Board& board) {
  return board.name.size() <= name_width && board.position.size() <= position_width &&
         board.phone.size() == phone_width && board.nodes >= '0' && board.nodes <= '9' &&
         board.sysop.size() <= sysop_width;
}
static_assert(std::all_of(boards.begin(), boards.end(), fits_its_columns));

Text filled(std::string_view entry, std::size_t width, char fill) {
  Text text(entry);
  text.resize(width, fill);
  return text;
}

// A listing row of 77 characters: the name in columns 5 to 23, the position in 25 to 38, the phone
// in 40 to 51, the nodes in 55 and the sysop in 59 to 75, between the frame in columns 3 and 77.
Text listing_row(const Board& board) {
  return Text("  ") + vertical + ' ' + filled(board.name, name_width, '.') + ' ' +
         filled(board.position, position_width, '.') + ' ' + Text(board.phone) + "   " + board.nodes + "   " +
         filled(board.sysop, sysop_width, ' ') + ' ' + vertical;
}

// The rule under one heading: a hyphen, the line, a dot at its end.
Text rule_under(std::size_t width) {
  return Text("-") + Text(width - 2, horizontal) + middle_dot;
}

// The ten lines of the board list: head, rule, the seven boards, bottom edge.
std::array<Text, 10> board_list_lines() {
  std::array<Text, 10> lines;
  lines[0] = Text("  ") + vertical +
             " Board Name          Position       Phone        Nodes SysOp             " + vertical;
  lines[1] = Text("  ") + vertical + ' ' + rule_under(name_width) + ' ' + rule_under(position_width) + ' ' +
             rule_under(phone_width) + ' ' + rule_under(nodes_width) + ' ' + rule_under(sysop_width) + ' ' +
             vertical;
  for (std::size_t i = 0; i < boards.size(); ++i) lines[i + 2] = listing_row(boards[i]);
  // The bottom edge has the ASCII bar at both ends, not the frame's line.
  lines[9] = "  |" + Text(73, horizontal) + "|";
  return lines;
}

// "*" and four blanks, seventeen times: an 80-character slice from any of its first five characters
// shows the stars five columns apart.
constexpr std::string_view star_pattern =
    "*    *    *    *    *    *    *    *    *    *    *    *    *    *    *    *    *    ";
static_assert(star_pattern.size() == 85);

// The 80 characters of the star pattern that begin at `character` (1 to 6, counted from 1).
Text star_slice(int character) {
  return Text(star_pattern.substr(static_cast<std::size_t>(character - 1), 80));
}

constexpr int first_phase = 1;
constexpr int last_phase = 5;

// One frame of the border for phase 1 to 5. From phase to phase the stars of row 1 move one column
// left, those of row 22 one right, those of column 80 one row up and those of column 1 one row
// down: they run round anticlockwise, and phase 5 leads back to phase 1 without a jump.
void draw_border(console::Console& con, int phase) {
  con.move_cursor(1, 1);
  con.write_text(star_slice(phase));
  con.move_cursor(22, 1);
  con.write_text(star_slice(6 - phase));
  for (int row = 2; row <= 21; ++row) {
    const Text mark = (phase + row) % 5 == 1 ? "*" : " ";
    con.move_cursor(row, 80);
    con.write_text(mark);
    con.move_cursor(23 - row, 1);
    con.write_text(mark);
  }
}

}  // namespace

void run_exit_screen(console::Console& con) {
  con.clear_screen();
  con.move_cursor(3);
  for (const Text& line : logo_lines()) con.write_line(line);
  con.write_line(" ");
  for (const Text& line : board_list_lines()) con.write_line(line);

  con.set_colour(4, 0);
  // Keys typed ahead (a second Enter right behind the one that left the menu) must not end the
  // animation before it is seen.
  while (!con.poll_key().empty()) {
  }
  // The key is looked for between cycles only; the poll uses it up.
  while (con.poll_key().empty()) {
    for (int phase = first_phase; phase <= last_phase; ++phase) {
      draw_border(con, phase);
      con.show_frame();
    }
  }
  con.end_program();
}

}  // namespace editor
