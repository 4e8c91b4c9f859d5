#include "bench/ncurses_host.hpp"

#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <string_view>
#include <thread>
#include <utility>

#include "bench/write_log.hpp"
#include "host/pc/cp437.hpp"
#include "host/terminal/cursor_sequences.hpp"
#include "host/terminal/sgr.hpp"

namespace bench {

namespace {

// Curses numbers its eight colours as ANSI does, so the PC colours map to them as to ours.
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
              COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7);

// A PC colour 0-15 as a curses colour number: the bright ones are eight above the normal ones.
short curses_colour(int pc_colour) {
  const int base = host::ansi_of(pc_colour & 7);
  return static_cast<short>((pc_colour & 8) ? base + 8 : base);
}

constexpr auto frame_interval = std::chrono::microseconds{16667};

// Bytes for the terminal that curses has no call for, written behind what curses has written (putp
// would put them into the C library's buffer, to be written who knows when).
void write_to_terminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(1, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

NcursesDisplay::NcursesDisplay() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  start_color();
  curs_set(0);
  cursor_shown_ = false;
}

NcursesDisplay::~NcursesDisplay() {
  write_to_terminal(host::cursor_style(console::CursorShape::user));
  endwin();
}

short NcursesDisplay::pair_of(int foreground, int background) {
  // Light grey on black is curses' own pair 0, which its clearing uses: the blanks of a cleared
  // screen then need no drawing, as they need none from our renderer.
  if (foreground == 7 && background == 0) return 0;
  const auto pair = static_cast<short>(1 + foreground * 8 + background);
  if (!pairs_made_[static_cast<std::size_t>(pair)]) {
    init_pair(pair, curses_colour(foreground), curses_colour(background));
    pairs_made_[static_cast<std::size_t>(pair)] = true;
  }
  return pair;
}

void NcursesDisplay::present(const console::ConsoleState& state) {
  for (int row = 0; row < console::screen_rows; ++row) {
    for (int column = 0; column < console::screen_columns; ++column) {
      const console::Cell cell = state.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      console::Cell& drawn = drawn_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      if (drawn_valid_ && drawn == cell) continue;
      drawn = cell;
      const char32_t glyph = host::cp437_to_unicode(cell.character);
      const int foreground = cell.attribute & 0x0F;
      const int background = (cell.attribute >> 4) & 0x07;
      const bool blink = (cell.attribute & 0x80) != 0;
      // Every cell keeps its own colours, blanks included: curses then never changes its pen
      // between the blanks and the stars of a border drawn in one colour.
      const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
      cchar_t c{};
      setcchar(&c, text, blink ? A_BLINK : A_NORMAL, pair_of(foreground, background), nullptr);
      mvadd_wch(row, column, &c);
    }
  }
  drawn_valid_ = true;

  std::string_view shape;
  if (state.cursor_visible) {
    move(state.cursor_row - 1, state.cursor_column - 1);
    if (cursor_shape_ != state.cursor_shape) shape = host::cursor_style(state.cursor_shape);
    cursor_shape_ = state.cursor_shape;
    if (cursor_shown_ != true) curs_set(1);
    cursor_shown_ = true;
  } else if (cursor_shown_ != false) {
    curs_set(0);
    cursor_shown_ = false;
  }
  refresh();
  // Curses has no call for the cursor's shape; it goes right behind the picture.
  if (!shape.empty()) write_to_terminal(shape);
  mark_picture_end();
}

void NcursesDisplay::present_frame(const console::ConsoleState& state) {
  const auto due = last_frame_ + frame_interval;
  if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
  last_frame_ = std::chrono::steady_clock::now();
  present(state);
}

namespace {

// A byte from the terminal as a keystroke; the terminal's erase character is Backspace, as for ours.
console::Keystroke keystroke_of(int key) {
  if (key == erasechar() || key == 127) return console::Keystroke::character(8);
  return console::Keystroke::character(static_cast<std::uint8_t>(key & 0xFF));
}

}  // namespace

std::optional<console::Keystroke> NcursesKeys::wait_key() {
  if (peeked_) return std::exchange(peeked_, std::nullopt);
  nodelay(stdscr, FALSE);
  for (;;) {
    const int key = getch();
    if (key != ERR) return keystroke_of(key);
  }
}

std::optional<console::Keystroke> NcursesKeys::ready_key() {
  if (peeked_) return std::exchange(peeked_, std::nullopt);
  nodelay(stdscr, TRUE);
  const int key = getch();
  nodelay(stdscr, FALSE);
  if (key == ERR) return std::nullopt;
  return keystroke_of(key);
}

bool NcursesKeys::key_waiting() {
  if (!peeked_) peeked_ = ready_key();
  return peeked_.has_value();
}

void NcursesKeys::discard_waiting() {
  peeked_.reset();
  flushinp();
}

void NcursesKeys::pause(std::chrono::milliseconds length) {
  napms(static_cast<int>(length.count()));
}

}  // namespace bench
