// The renderer's pictures as a terminal shows them: every picture is fed into an emulated terminal
// (libvterm), whose cells, colours and cursor must then be the grid's.

#include "host/terminal/screen_renderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "console/screen.hpp"
#include "tests/support/vterm_screen.hpp"

namespace {

using console::ConsoleState;
using console::CursorShape;
using console::Screen;
using host::RenderOptions;
using host::ScreenRenderer;
using testing_support::VtermScreen;

using Colour = VtermScreen::Colour;
using testing_support::describe;

// What the terminal must show is written down here from the PC's own documentation, never taken
// from the renderer's tables: a wrong entry there must not agree with itself.

// The PC attribute byte: bits 0-3 the foreground, bits 4-6 the background, bit 7 blink.
struct AttributeBits {
  int foreground;
  int background;
  bool blink;
};

AttributeBits bits_of(std::uint8_t attribute) {
  return {attribute & 0x0F, (attribute >> 4) & 0x07, (attribute & 0x80) != 0};
}

// The ANSI colour number of each of the PC's base colours black, blue, green, cyan, red, magenta,
// brown and light grey: the PC counts blue in bit 0, ANSI red.
constexpr int ansi_number[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text palette, colours 0-15 as 0xRRGGBB: brown is AA5500, not dark yellow.
constexpr std::uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Code page 437 as the PC shows it, 16 bytes a row. The control bytes show their glyphs (the IBM
// character chart, not the control codes of the Unicode mapping table), and 0x00 an empty cell, as
// the PC's font draws it; 0xFF is the no-break space.
constexpr std::u32string_view cp437_chart[16] = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  U" !\"#$%&'()*+,-./", U"0123456789:;<=>?",
    U"@ABCDEFGHIJKLMNO", U"PQRSTUVWXYZ[\\]^_", U"`abcdefghijklmno",  U"pqrstuvwxyz{|}~⌂",
    U"ÇüéâäàåçêëèïîìÄÅ", U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  U"áíóúñÑªº¿⌐¬½¼¡«»",  U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧", U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  U"αßΓπΣσµτΦΘΩδ∞φε∩",  U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

// The ASCII stand-ins a terminal without UTF-8 gets, 16 bytes a row: frames stay frames (| - +),
// shades and blocks are #, and letters keep their shape.
constexpr std::string_view ascii_chart[16] = {
    " OOv+%^*#o#MFdd*", "><|!PS-|^v><L-^v",  " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno",  "pqrstuvwxyz{|}~^",
    "CueaaaaceeeiiiAA", "EaAooouuyOUcLYPf",  "aiounNao?--%%!<>",  "###||||++||+++++",
    "+++|-+||++++|=++", "+++++++++++#####",  "aBGpSsutFOOd8fen",  "=+><()/~o..vn2# ",
};

char32_t expected_glyph(std::uint8_t byte, const RenderOptions& options) {
  const auto row = static_cast<std::size_t>(byte >> 4);
  const auto column = static_cast<std::size_t>(byte & 0x0F);
  return options.utf8 ? cp437_chart[row][column] : static_cast<char32_t>(ascii_chart[row][column]);
}

Colour palette_colour(int colour) {
  const std::uint32_t rgb = vga_palette[colour];
  return Colour::rgb_colour(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                            static_cast<std::uint8_t>(rgb));
}

// Foreground 8-15 are the bright ANSI colours 8-15.
Colour expected_foreground(int colour, const RenderOptions& options) {
  if (options.truecolor) return palette_colour(colour);
  return Colour::indexed_colour(ansi_number[colour % 8] + (colour >= 8 ? 8 : 0));
}

Colour expected_background(int colour, const RenderOptions& options) {
  if (options.truecolor) return palette_colour(colour);
  return Colour::indexed_colour(ansi_number[colour]);
}

std::string printable(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return code;
}

// Every difference between the emulated terminal's top-left `rows` x `columns` and the grid, as
// text (empty when they agree). A blank shows only its background, so its foreground and blink
// are not compared.
std::string differences(const VtermScreen& terminal, const ConsoleState& state, const RenderOptions& options,
                        int rows = console::screen_rows, int columns = console::screen_columns) {
  std::string report;
  int reported = 0;
  auto note = [&](int r, int c, const std::string& what) {
    if (++reported <= 10) report += "(" + std::to_string(r) + "," + std::to_string(c) + ") " + what + "\n";
  };
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const console::Cell cell = state.cell(r, c);
      const AttributeBits bits = bits_of(cell.attribute);
      const char32_t glyph = expected_glyph(cell.character, options);
      const std::u32string shown = terminal.characters(r, c);
      if (shown != std::u32string(1, glyph)) {
        note(r, c,
             "shows '" + terminal.text(r, c) + "' (" + (shown.empty() ? "nothing" : printable(shown[0])) +
                 (shown.size() > 1 ? " and more" : "") + "), not " + printable(glyph));
      }
      const Colour background = expected_background(bits.background, options);
      if (terminal.background(r, c) != background) {
        note(r, c, "background " + describe(terminal.background(r, c)) + ", not " + describe(background));
      }
      if (glyph == U' ') continue;
      const Colour foreground = expected_foreground(bits.foreground, options);
      if (terminal.foreground(r, c) != foreground) {
        note(r, c, "foreground " + describe(terminal.foreground(r, c)) + ", not " + describe(foreground));
      }
      if (terminal.blink(r, c) != bits.blink) note(r, c, bits.blink ? "does not blink" : "blinks");
      if (terminal.bold(r, c) || terminal.reverse(r, c)) note(r, c, "bold or reverse");
    }
  }
  if (reported > 10) report += "... " + std::to_string(reported - 10) + " more\n";
  return report;
}

// The cursor as the grid wants it: shown at its place, or hidden.
std::string cursor_differences(const VtermScreen& terminal, const ConsoleState& state) {
  if (terminal.cursor_visible() != state.cursor_visible) {
    return state.cursor_visible ? "cursor hidden\n" : "cursor shown\n";
  }
  if (!state.cursor_visible) return {};
  if (terminal.cursor_row() != state.cursor_row || terminal.cursor_column() != state.cursor_column) {
    return "cursor at (" + std::to_string(terminal.cursor_row()) + "," +
           std::to_string(terminal.cursor_column()) + "), not (" + std::to_string(state.cursor_row) + "," +
           std::to_string(state.cursor_column) + ")\n";
  }
  return {};
}

// The sequences that fill new cells with the terminal's own colours on the terminal these options
// are for: the emulated terminal is made to behave as that one (GNU screen without bce, konsole).
std::string default_fills(const RenderOptions& options) {
  std::string finals;
  if (!options.insert_fills_with_background) finals += "@";
  if (!options.erase_fills_with_background) finals += "PJKX";
  return finals;
}

// A renderer drawing on an emulated terminal, as the host sets it up (automatic wrap off).
struct Presenter {
  explicit Presenter(RenderOptions options = {}, int rows = 25, int columns = 80)
      : options(options), renderer(options), terminal(rows, columns) {
    renderer.set_terminal_size(rows, columns);
    terminal.set_fills_with_default(default_fills(options));
    terminal.feed("\x1b[?7l");
  }
  // Renders and shows one picture; returns its bytes.
  std::string show(const ConsoleState& state) {
    std::string bytes = renderer.render(state);
    terminal.feed(bytes);
    return bytes;
  }
  void expect_shows(const ConsoleState& state) const {
    EXPECT_EQ(differences(terminal, state, options), "");
    EXPECT_EQ(cursor_differences(terminal, state), "");
    EXPECT_EQ(terminal.scrolled_lines(), resize_scroll);
    EXPECT_EQ(terminal.bells(), 0);
  }
  // The window changes size; the rows the emulator itself pushes off on shrinking are not ours.
  void resize(int rows, int columns) {
    terminal.resize(rows, columns);
    resize_scroll = terminal.scrolled_lines();
    renderer.set_terminal_size(rows, columns);
  }
  RenderOptions options;
  ScreenRenderer renderer;
  VtermScreen terminal;
  int resize_scroll = 0;
};

// --- The screens the editor draws, built with the grid operations --------------------------------

void draw_title_menu(Screen& screen) {
  screen.clear_screen();
  screen.write_line(std::string(18, ' ') + "ZORBLETRONIX SAVE GAME EDITOR  version 1.0" +
                    std::string(20, ' '));
  for (int i = 0; i < 3; ++i) screen.write_line("");
  const char* options[] = {"1. Track to play", "2. Number of Hogs", "3. League", "4. Race type", "5. Leave"};
  for (const char* option : options) {
    screen.tab_to(27);
    screen.write_line(option);
  }
  screen.write_line("");
  screen.tab_to(25);
  screen.write_line("Press the number of your choice:");
  screen.move_cursor(11, 58);
}

const std::string star_pattern = [] {
  std::string pattern;
  for (int i = 0; i < 17; ++i) pattern += "*    ";
  return pattern;
}();

std::string padded(std::string text, std::size_t width, char fill) {
  text.resize(width, fill);
  return text;
}

std::string listing_row(const std::string& name, const std::string& position, const std::string& phone,
                        char nodes, const std::string& sysop) {
  return "  \xB3 " + padded(name, 19, '.') + " " + padded(position, 14, '.') + " " + padded(phone, 12, ' ') +
         "   " + nodes + "   " + padded(sysop, 17, ' ') + " \xB3";
}

// The exit screen's still part: logo, blank line and board list, in 7 on 0; then the colour of the stars.
void draw_exit_still(Screen& screen) {
  screen.clear_screen();
  screen.move_cursor(3);
  screen.write_line(
      padded("  ZZZZZ  OOO  RRRR  BBBB  L     EEEEE TTTTT RRRR   OOO  N   N IIIII X   X", 76, ' '));
  for (int i = 0; i < 5; ++i) {
    screen.write_line(
        padded("     Z  O   O R   R B   B L     E       T   R   R O   O NN  N   I    X X   ", 77, ' '));
  }
  screen.write_line(" ");
  screen.write_line("  \xB3 Board Name          Position       Phone        Nodes SysOp             \xB3");
  screen.write_line("  \xB3 -" + std::string(17, '\xC4') + "\xFA -" + std::string(12, '\xC4') + "\xFA -" +
                    std::string(10, '\xC4') + "\xFA -" + std::string(3, '\xC4') + "\xFA -" +
                    std::string(15, '\xC4') + "\xFA \xB3");
  const char* names[] = {"The Hog Pen", "Zorbl Central", "Track Side", "Gold League",
                         "Night Owl",   "Pit Lane",      "Last Lap"};
  for (int i = 0; i < 7; ++i) {
    screen.write_line(listing_row(names[i], "1:234/" + std::to_string(i), "555-010" + std::to_string(i),
                                  static_cast<char>('1' + i), "Sysop" + std::to_string(i)));
  }
  screen.write_line("  |" + std::string(73, '\xC4') + "|");
  screen.set_colour(4, 0);
}

// One frame of the star border, phase 1 to 5.
void draw_exit_frame(Screen& screen, int phase) {
  screen.move_cursor(1, 1);
  screen.write_text(star_pattern.substr(static_cast<std::size_t>(phase - 1), 80));
  screen.move_cursor(22, 1);
  screen.write_text(star_pattern.substr(static_cast<std::size_t>(6 - phase - 1), 80));
  for (int j = 2; j <= 21; ++j) {
    const char* mark = (phase + j) % 5 == 1 ? "*" : " ";
    screen.move_cursor(j, 80);
    screen.write_text(mark);
    screen.move_cursor(23 - j, 1);
    screen.write_text(mark);
  }
}

// --- Tests ----------------------------------------------------------------------------------------

TEST(ScreenRenderer, FirstPictureClearsInExplicitColoursAndDrawsTheGrid) {
  Presenter presenter;
  Screen screen;
  draw_title_menu(screen);
  const std::string bytes = presenter.show(screen.state());
  EXPECT_NE(bytes.find("\x1b[H\x1b[0;37;40m\x1b[2J"), std::string::npos);
  presenter.expect_shows(screen.state());
  // The blanks of the cleared terminal are black, not the terminal's default background.
  EXPECT_EQ(presenter.terminal.background(25, 80), Colour::indexed_colour(0));
}

TEST(ScreenRenderer, AnUnchangedPictureSendsNothing) {
  for (bool synchronized : {false, true}) {
    Presenter presenter(RenderOptions{true, false, synchronized});
    Screen screen;
    draw_title_menu(screen);
    EXPECT_FALSE(presenter.show(screen.state()).empty());
    EXPECT_EQ(presenter.show(screen.state()), "");
  }
}

TEST(ScreenRenderer, SynchronisedOutputBracketsEachPicture) {
  Presenter presenter(RenderOptions{true, false, true});
  Screen screen;
  draw_title_menu(screen);
  presenter.show(screen.state());
  screen.move_cursor(5, 30);
  screen.write_text("changed");
  const std::string bytes = presenter.show(screen.state());
  EXPECT_EQ(bytes.rfind("\x1b[?2026h", 0), 0u) << bytes;
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "\x1b[?2026l");
  presenter.expect_shows(screen.state());
}

TEST(ScreenRenderer, OnlyChangedCellsAreSent) {
  Presenter presenter;
  Screen screen;
  draw_title_menu(screen);
  presenter.show(screen.state());
  screen.move_cursor(7, 30);
  screen.write_text("X");
  const std::string bytes = presenter.show(screen.state());
  // One move and one byte: "\x1b[7;30H" and "X".
  EXPECT_EQ(bytes, "\x1b[7;30HX");
  presenter.expect_shows(screen.state());
}

TEST(ScreenRenderer, EditorSessionLooksRightAfterEveryPicture) {
  Presenter presenter;
  Screen screen;
  auto& state = screen.state();
  draw_title_menu(screen);
  presenter.show(state);
  presenter.expect_shows(state);

  // A setting editor: a prompt with the cursor shown while a number is typed.
  screen.clear_screen();
  screen.write_text("How many Hogs (0 to 255)? ");
  state.cursor_visible = true;
  state.cursor_shape = CursorShape::underline;
  screen.place_cursor_at_print_position();
  presenter.show(state);
  presenter.expect_shows(state);
  EXPECT_EQ(presenter.terminal.cursor_shape(), VtermScreen::CursorShape::underline);

  for (char digit : std::string("17")) {
    screen.put_byte(static_cast<std::uint8_t>(digit));
    screen.place_cursor_at_print_position();
    presenter.show(state);
    presenter.expect_shows(state);
  }
  // Insert mode, then back to the menu with the cursor hidden.
  state.cursor_shape = CursorShape::half_block;
  presenter.show(state);
  presenter.expect_shows(state);
  EXPECT_EQ(presenter.terminal.cursor_shape(), VtermScreen::CursorShape::block);
  screen.end_line();
  draw_title_menu(screen);
  presenter.show(state);
  presenter.expect_shows(state);

  // The exit screen, and its border running round.
  draw_exit_still(screen);
  presenter.show(state);
  presenter.expect_shows(state);
  for (int cycle = 0; cycle < 2; ++cycle) {
    for (int phase = 1; phase <= 5; ++phase) {
      draw_exit_frame(screen, phase);
      presenter.show(state);
      presenter.expect_shows(state);
    }
  }
}

TEST(ScreenRenderer, ExitScreenFrameCostsAtMostOneAndAHalfBytesPerChangedCell) {
  Presenter presenter;
  Screen screen;
  draw_exit_still(screen);
  draw_exit_frame(screen, 1);
  presenter.show(screen.state());
  std::size_t total = 0;
  int frames = 0;
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (int phase = 1; phase <= 5; ++phase) {
      if (cycle == 0 && phase == 1) continue;
      const ConsoleState before = screen.state();
      draw_exit_frame(screen, phase);
      int changed = 0;
      for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) changed += before.cell(r, c) != screen.state().cell(r, c);
      }
      ASSERT_EQ(changed, 80);
      const std::string bytes = presenter.show(screen.state());
      EXPECT_LE(bytes.size(), 120u) << "phase " << phase;
      presenter.expect_shows(screen.state());
      total += bytes.size();
      ++frames;
    }
  }
  RecordProperty("mean_bytes_per_frame", std::to_string(static_cast<double>(total) / frames));
}

TEST(ScreenRenderer, ExitScreenFrameWithSynchronisedOutputIsTheSameFrameInBrackets) {
  Presenter plain;
  Presenter synchronized(RenderOptions{true, false, true});
  Screen screen;
  draw_exit_still(screen);
  draw_exit_frame(screen, 1);
  plain.show(screen.state());
  synchronized.show(screen.state());
  draw_exit_frame(screen, 2);
  EXPECT_EQ(synchronized.show(screen.state()), "\x1b[?2026h" + plain.show(screen.state()) + "\x1b[?2026l");
}

TEST(ScreenRenderer, EveryByteShowsAsItsGlyphAndNoneAsAControl) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "utf8" : "ascii");
    Presenter presenter(RenderOptions{utf8, false, false});
    Screen screen;
    screen.clear_screen();
    for (int byte = 0; byte < 256; ++byte) screen.put_byte(static_cast<std::uint8_t>(byte));
    const std::string bytes = presenter.show(screen.state());
    presenter.expect_shows(screen.state());
    // The bytes whose glyphs are easily taken for others (ß for β, ∙ for ·, µ for μ), the controls
    // that must arrive as glyphs (the bell, the line feed and the escape of the grid: the emulator
    // shows them and rang no bell, checked above), and the ends of the code page.
    struct Glyph {
      std::uint8_t byte;
      char32_t unicode;
      char ascii;
    };
    for (const Glyph& g :
         {Glyph{0x00, U'\u0020', ' '}, Glyph{0x01, U'\u263A', 'O'}, Glyph{0x07, U'\u2022', '*'},
          Glyph{0x0A, U'\u25D9', '#'}, Glyph{0x1B, U'\u2190', '<'}, Glyph{0x7F, U'\u2302', '^'},
          Glyph{0xB0, U'\u2591', '#'}, Glyph{0xC9, U'\u2554', '+'}, Glyph{0xDB, U'\u2588', '#'},
          Glyph{0xE1, U'\u00DF', 'B'}, Glyph{0xE6, U'\u00B5', 'u'}, Glyph{0xF9, U'\u2219', '.'},
          Glyph{0xFA, U'\u00B7', '.'}, Glyph{0xFE, U'\u25A0', '#'}, Glyph{0xFF, U'\u00A0', ' '}}) {
      EXPECT_EQ(presenter.terminal.character(1 + g.byte / 80, 1 + g.byte % 80),
                utf8 ? g.unicode : static_cast<char32_t>(g.ascii))
          << "byte " << int{g.byte};
    }
    if (!utf8) {
      for (char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "a byte that is not ASCII";
    }
  }
}

TEST(ScreenRenderer, NonUtf8TerminalGetsAsciiStandIns) {
  Presenter presenter(RenderOptions{false, false, false});
  Screen screen;
  draw_exit_still(screen);
  presenter.show(screen.state());
  presenter.expect_shows(screen.state());
  EXPECT_EQ(presenter.terminal.text(10, 3), "|");
  EXPECT_EQ(presenter.terminal.text(11, 6), "-");
  EXPECT_EQ(presenter.terminal.text(11, 23), ".");
}

TEST(ScreenRenderer, AttributesBecomeAnsiOrVgaColoursWithBlink) {
  for (bool truecolor : {false, true}) {
    SCOPED_TRACE(truecolor ? "truecolor" : "ansi");
    Presenter presenter(RenderOptions{true, truecolor, false});
    Screen screen;
    screen.clear_screen();
    // Every attribute once: foreground, background and blink in all their combinations.
    for (int attribute = 0; attribute < 256; ++attribute) {
      screen.state().attribute = static_cast<std::uint8_t>(attribute);
      screen.put_byte('A');
      screen.put_byte(' ');
    }
    presenter.show(screen.state());
    presenter.expect_shows(screen.state());
  }
}

TEST(ScreenRenderer, CursorShapeAndVisibilityAreSentOnlyWhenTheyChange) {
  struct Case {
    CursorShape shape;
    const char* sequence;
    VtermScreen::CursorShape emulated;
  };
  const Case cases[] = {
      {CursorShape::underline, "\x1b[4 q", VtermScreen::CursorShape::underline},
      {CursorShape::half_block, "\x1b[2 q", VtermScreen::CursorShape::block},
      {CursorShape::user, "\x1b[0 q", VtermScreen::CursorShape::block},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence + 2);
    Presenter presenter;
    Screen screen;
    auto& state = screen.state();
    draw_title_menu(screen);
    presenter.show(state);
    EXPECT_FALSE(presenter.terminal.cursor_visible());

    state.cursor_visible = true;
    state.cursor_shape = c.shape;
    state.cursor_row = 11;
    state.cursor_column = 58;
    std::string bytes = presenter.show(state);
    EXPECT_NE(bytes.find(c.sequence), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[?25h"), std::string::npos);
    presenter.expect_shows(state);
    EXPECT_EQ(presenter.terminal.cursor_shape(), c.emulated);

    // A move of the cursor alone sends the move only.
    state.cursor_column = 60;
    bytes = presenter.show(state);
    EXPECT_EQ(bytes.find("\x1b[?25"), std::string::npos);
    EXPECT_EQ(bytes.find(" q"), std::string::npos);
    presenter.expect_shows(state);

    state.cursor_visible = false;
    EXPECT_EQ(presenter.show(state), "\x1b[?25l");
    presenter.expect_shows(state);
    // A shape changed while the cursor is hidden is not sent until it is shown.
    state.cursor_shape = c.shape == CursorShape::underline ? CursorShape::half_block : CursorShape::underline;
    EXPECT_EQ(presenter.show(state), "");
  }
}

TEST(ScreenRenderer, CursorInTheLastColumnIsPlacedExactly) {
  Presenter presenter;
  Screen screen;
  auto& state = screen.state();
  screen.clear_screen();
  presenter.show(state);
  // A byte written in column 80 leaves the terminal's cursor in a state that differs between
  // terminals; the cursor shown after it must still be where the grid says.
  screen.move_cursor(5, 80);
  screen.write_text("Q");
  state.cursor_visible = true;
  state.cursor_row = 6;
  state.cursor_column = 80;
  presenter.show(state);
  presenter.expect_shows(state);
  screen.move_cursor(6, 79);
  screen.write_text("RS");
  state.cursor_row = 6;
  state.cursor_column = 1;
  presenter.show(state);
  presenter.expect_shows(state);
}

TEST(ScreenRenderer, CursorHiddenByTheHostIsNotHiddenAgain) {
  Presenter presenter;
  // The host's take-over hides the cursor before the first picture.
  presenter.terminal.feed("\x1b[?25l");
  presenter.renderer.assume_cursor_hidden();
  Screen screen;
  draw_title_menu(screen);
  const std::string bytes = presenter.show(screen.state());
  EXPECT_EQ(bytes.rfind("\x1b[H", 0), 0u) << bytes;
  EXPECT_EQ(bytes.find("\x1b[?25"), std::string::npos);
  presenter.expect_shows(screen.state());
  // Once bytes have reached the terminal past the renderer, it hides the cursor itself again.
  presenter.terminal.feed("\x1b[?25h");
  presenter.renderer.invalidate();
  EXPECT_EQ(presenter.show(screen.state()).rfind("\x1b[?25l", 0), 0u);
  presenter.expect_shows(screen.state());
}

TEST(ScreenRenderer, InvalidateRepaintsEverythingOverAnyPicture) {
  Presenter presenter;
  Screen screen;
  draw_title_menu(screen);
  presenter.show(screen.state());
  // Someone else drew on the terminal (a shell while the program was stopped).
  presenter.terminal.feed("\x1b[0m\x1b[2J\x1b[1;1Hjob stopped\r\n$ fg\x1b[?25h\x1b[3 q\x1b[44m\x1b[K");
  presenter.renderer.invalidate();
  const std::string bytes = presenter.show(screen.state());
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  presenter.expect_shows(screen.state());
}

TEST(ScreenRenderer, LargerTerminalShowsTheGridTopLeftAndTheRestBlank) {
  Presenter presenter({}, 30, 100);
  Screen screen;
  auto check_margin = [&] {
    for (int r = 1; r <= 30; ++r) {
      for (int c = r <= 25 ? 81 : 1; c <= 100; ++c) {
        ASSERT_EQ(presenter.terminal.text(r, c), " ") << r << "," << c;
      }
    }
  };
  draw_exit_still(screen);
  presenter.show(screen.state());
  presenter.expect_shows(screen.state());
  check_margin();
  for (int phase = 1; phase <= 5; ++phase) {
    draw_exit_frame(screen, phase);
    presenter.show(screen.state());
    presenter.expect_shows(screen.state());
    check_margin();
  }
}

struct SmallSize {
  int rows;
  int columns;
  const char* notice;  // the bottom row's notice, cut to leave the last column free
};

void PrintTo(const SmallSize& size, std::ostream* os) {
  *os << size.columns << "x" << size.rows;
}

class SmallTerminal : public ::testing::TestWithParam<SmallSize> {};

TEST_P(SmallTerminal, ShowsWhatFitsAndTheNoticeThenTheWholeGridWhenItGrows) {
  const int rows = GetParam().rows;
  const int columns = GetParam().columns;
  Presenter presenter({}, rows, columns);
  Screen screen;
  auto& state = screen.state();
  const int grid_rows = std::min(25, rows - 1);
  const int grid_columns = std::min(80, columns);
  auto expect_small_picture = [&] {
    EXPECT_EQ(differences(presenter.terminal, state, presenter.options, grid_rows, grid_columns), "");
    EXPECT_EQ(presenter.terminal.row_text(rows),
              padded(GetParam().notice, static_cast<std::size_t>(columns), ' '));
    EXPECT_EQ(presenter.terminal.scrolled_lines(), 0);
  };
  draw_title_menu(screen);
  presenter.show(state);
  expect_small_picture();
  EXPECT_FALSE(presenter.terminal.cursor_visible());

  draw_exit_still(screen);
  presenter.show(state);
  expect_small_picture();
  for (int phase = 1; phase <= 5; ++phase) {
    draw_exit_frame(screen, phase);
    presenter.show(state);
    expect_small_picture();
  }
  // A cursor that falls outside what is shown stays hidden.
  state.cursor_visible = true;
  state.cursor_row = 25;
  state.cursor_column = 80;
  presenter.show(state);
  EXPECT_FALSE(presenter.terminal.cursor_visible());

  presenter.resize(25, 80);
  presenter.show(state);
  presenter.expect_shows(state);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallTerminal,
    ::testing::Values(SmallSize{20, 60, "zorbl-edit needs a terminal of 80x25; this one is 60x20"},
                      SmallSize{24, 80, "zorbl-edit needs a terminal of 80x25; this one is 80x24"},
                      SmallSize{25, 79, "zorbl-edit needs a terminal of 80x25; this one is 79x25"},
                      SmallSize{30, 70, "zorbl-edit needs a terminal of 80x25; this one is 70x30"},
                      SmallSize{20, 49, "zorbl-edit needs 80x25; this one is 49x20"},
                      SmallSize{5, 30, "needs 80x25, has 30x5"}, SmallSize{2, 10, "80x25"},
                      SmallSize{1, 1, "8"}),
    [](const auto& info) {
      return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
    });

// --- Random edits: the emulated terminal always shows the grid -----------------------------------

struct RandomCase {
  const char* name;
  RenderOptions options;
  int rows;
  int columns;
};

void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case's random history is checked in shards that ctest runs side by side: a shard plays the
// history from its start, checking only its own part of the pictures.
constexpr int random_shards = 8;
constexpr int random_pictures_shown = 400;  // of the emulated terminal's history
constexpr int random_pictures_drawn = 600;  // of the shortcuts' history
static_assert(random_pictures_shown % random_shards == 0 && random_pictures_drawn % random_shards == 0,
              "the shards share each history out evenly");

class RandomEdits : public ::testing::TestWithParam<std::tuple<RandomCase, int>> {
 protected:
  const RandomCase& random_case() const { return std::get<0>(GetParam()); }
  int shard() const { return std::get<1>(GetParam()); }
  // The first picture of this shard's part of a history of `pictures`, and the one behind it.
  int first_picture(int pictures) const { return shard() * (pictures / random_shards); }
  int end_picture(int pictures) const { return first_picture(pictures) + pictures / random_shards; }
};

// One random change of the grid: cells, runs of text, rows shifted by a column, clears, scrolls,
// the cursor; attributes are drawn from a few so that equal ones meet often.
void random_edit(Screen& screen, std::mt19937& random) {
  auto& state = screen.state();
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::uint8_t attributes[] = {0x07, 0x04, 0x70, 0x1E, 0x8F, 0x07, 0x00, 0x4A};
  auto attribute = [&] {
    return pick(0, 3) == 0 ? static_cast<std::uint8_t>(pick(0, 255)) : attributes[pick(0, 7)];
  };
  auto byte = [&] {
    return static_cast<std::uint8_t>(pick(0, 5) == 0 ? pick(0, 255) : pick(0, 2) == 0 ? ' ' : pick('a', 'z'));
  };
  switch (pick(0, 9)) {
    case 0:
    case 1: {
      for (int n = pick(1, 20); n > 0; --n)
        state.cell(pick(1, 25), pick(1, 80)) = console::Cell{byte(), attribute()};
      break;
    }
    case 2:
    case 3: {
      const int row = pick(1, 25);
      const std::uint8_t a = attribute();
      for (int c = pick(1, 80), n = pick(1, 40); c <= 80 && n > 0; ++c, --n)
        state.cell(row, c) = console::Cell{byte(), a};
      break;
    }
    case 4: {
      auto& row = state.cells[static_cast<std::size_t>(pick(0, 24))];
      const int from = pick(0, 20);
      if (pick(0, 1) == 0) {
        std::rotate(row.begin() + from, row.begin() + from + 1, row.end());
      } else {
        std::rotate(row.begin() + from, row.end() - 1, row.end());
      }
      row[static_cast<std::size_t>(pick(0, 79))] = console::Cell{byte(), attribute()};
      break;
    }
    case 5: {
      if (pick(0, 3) == 0) {
        state.attribute = attribute();
        screen.clear_screen();
      }
      break;
    }
    case 6: {
      state.attribute = attribute();
      screen.move_cursor(24, 1);
      screen.end_line();
      break;
    }
    case 7: {
      state.cursor_visible = pick(0, 1) == 1;
      state.cursor_shape = static_cast<CursorShape>(pick(0, 2));
      state.cursor_row = pick(1, 25);
      state.cursor_column = pick(1, 80);
      break;
    }
    default: {
      const int row = pick(1, 25);
      const std::uint8_t a = attribute();
      for (int c = pick(1, 80); c <= 80; ++c) state.cell(row, c) = console::Cell{' ', a};
      break;
    }
  }
}

TEST_P(RandomEdits, EmulatedTerminalAlwaysShowsTheGrid) {
  const RandomCase& c = random_case();
  ScreenRenderer renderer(c.options);
  renderer.set_terminal_size(c.rows, c.columns);
  // Automatic wrap is left on here: the pictures must not depend on it being off.
  VtermScreen terminal(c.rows, c.columns);
  terminal.set_fills_with_default(default_fills(c.options));
  std::mt19937 random(20240611u);
  Screen screen;
  screen.clear_screen();
  const int grid_rows = c.rows >= 25 && c.columns >= 80 ? 25 : std::min(25, c.rows - 1);
  const int grid_columns = std::min(80, c.columns);
  const int first = first_picture(random_pictures_shown);
  for (int picture = 0; picture < end_picture(random_pictures_shown); ++picture) {
    for (int edits = std::uniform_int_distribution<int>(1, 4)(random); edits > 0; --edits)
      random_edit(screen, random);
    if (picture % 97 == 96) {
      // Someone else draws on the terminal, from its top-left corner so that their text
      // cannot wrap and scroll.
      terminal.feed("\x1b[H\x1b[0;44m\x1b[2Jgarbage");
      renderer.invalidate();
    }
    terminal.feed(renderer.render(screen.state()));
    if (picture < first) continue;  // another shard's
    ASSERT_EQ(differences(terminal, screen.state(), c.options, grid_rows, grid_columns), "")
        << "picture " << picture;
    const auto& state = screen.state();
    if (state.cursor_row <= grid_rows && state.cursor_column <= grid_columns) {
      ASSERT_EQ(cursor_differences(terminal, state), "") << "picture " << picture;
    } else {
      ASSERT_FALSE(terminal.cursor_visible());
    }
    ASSERT_EQ(terminal.scrolled_lines(), 0);
    ASSERT_EQ(terminal.bells(), 0);
  }
}

// A whole screen of new text in one attribute, with blanks between the words: a picture that a
// repaint may draw in fewer bytes than an update.
void fill_screen(Screen& screen, std::mt19937& random) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto attribute = static_cast<std::uint8_t>(pick(0, 255));
  for (auto& row : screen.state().cells) {
    for (auto& cell : row)
      cell = console::Cell{static_cast<std::uint8_t>(pick(0, 2) == 0 ? ' ' : pick('a', 'z')), attribute};
  }
}

// The shortcuts (rows passed over, plans given up, repaints not tried) must never change a byte:
// the same history, invalidations and resizes included, on a renderer that takes none of them.
//
// A shard draws the pictures before its own with the shortcuts only, and gives the plain renderer
// that renderer's state at its first picture. Every picture checks that both renderers are left in
// the same state as well, so that state is the one the plain path would have reached itself: the
// shard before checked it up to there.
TEST_P(RandomEdits, ShortcutsGiveTheBytesOfThePlainPath) {
  const RandomCase& c = random_case();
  ScreenRenderer renderer(c.options);
  ScreenRenderer plain(c.options);
  plain.set_shortcuts(false);
  const auto both = [&](auto&& change) {
    change(renderer);
    change(plain);
  };
  both([&](ScreenRenderer& r) { r.set_terminal_size(c.rows, c.columns); });
  std::mt19937 random(20240612u);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Screen screen;
  screen.clear_screen();
  int repaints_chosen = 0;  // repaints that won over an update
  int partly_changed = 0;   // pictures with rows changed and rows the same as the last picture's
  ConsoleState last = screen.state();
  const int first = first_picture(random_pictures_drawn);
  for (int picture = 0; picture < end_picture(random_pictures_drawn); ++picture) {
    const bool own = picture >= first;
    if (picture == first && first > 0) {
      plain = renderer;
      plain.set_shortcuts(false);
    }
    bool invalidated = false;
    switch (pick(0, 24)) {
      case 0:
        draw_title_menu(screen);
        break;
      case 1:
        draw_exit_still(screen);
        break;
      case 2:
      case 3:
        fill_screen(screen, random);
        break;
      case 4:
        draw_exit_frame(screen, pick(1, 5));
        break;
      case 5:
        both([](ScreenRenderer& r) { r.invalidate(); });
        invalidated = true;
        break;
      case 6: {
        const int rows = pick(1, 40);
        const int columns = pick(1, 120);
        both([&](ScreenRenderer& r) { r.set_terminal_size(rows, columns); });
        invalidated = true;
        break;
      }
      case 7:
        both([&](ScreenRenderer& r) { r.set_terminal_size(c.rows, c.columns); });
        invalidated = true;
        break;
      default:
        // None at times: a picture with nothing changed.
        for (int edits = pick(0, 3); edits > 0; --edits) random_edit(screen, random);
        break;
    }
    const std::string bytes = renderer.render(screen.state());
    if (own) {
      ASSERT_EQ(bytes, plain.render(screen.state())) << "picture " << picture;
      ASSERT_TRUE(renderer == plain) << "picture " << picture;
    }
    if (!invalidated && bytes.find("\x1b[2J") != std::string::npos) ++repaints_chosen;
    int rows_changed = 0;
    for (std::size_t row = 0; row < last.cells.size(); ++row)
      rows_changed += screen.state().cells[row] != last.cells[row];
    partly_changed += !invalidated && rows_changed > 0 && rows_changed < console::screen_rows;
    last = screen.state();
  }
  // The whole history reached the shortcuts it is meant to check: the last shard has drawn it all.
  if (shard() == random_shards - 1) {
    // Where a clear leaves cells in the terminal's own colours, a repaint writes every cell and
    // is never the shorter.
    if (c.options.erase_fills_with_background) {
      EXPECT_GT(repaints_chosen, 0);
    }
    EXPECT_GT(partly_changed, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RandomEdits,
    ::testing::Combine(
        ::testing::Values(RandomCase{"utf8", {true, false, false}, 25, 80},
                          RandomCase{"ascii", {false, false, false}, 25, 80},
                          RandomCase{"truecolor", {true, true, false}, 25, 80},
                          RandomCase{"synchronized", {true, false, true}, 25, 80},
                          RandomCase{"larger", {true, false, false}, 31, 97},
                          RandomCase{"smaller", {true, false, false}, 18, 64},
                          RandomCase{"narrower", {false, true, false}, 25, 79},
                          // GNU screen with its default `bce off`, and konsole.
                          RandomCase{"without_bce", {true, false, false, false, false}, 25, 80},
                          RandomCase{"insert_in_default_colours", {true, true, false, true, false}, 25, 80}),
        ::testing::Range(0, random_shards)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_part" +
             std::to_string(std::get<1>(info.param) + 1) + "of" + std::to_string(random_shards);
    });

// mlterm's cursor keeps a colour of its own, which does not show on the PC's black: the cursor is
// drawn in its cell, the terminal's own hidden.
TEST(RendererCursorInCell, IsTheCellReversedInOverwriteAndThePcsHalfBlockInInsert) {
  host::TerminalTraits traits;
  traits.cursor_colour = false;
  traits.cursor_drawn_in_cell = true;
  host::ScreenRenderer renderer;
  renderer.set_terminal_traits(traits);
  testing_support::VtermScreen terminal(25, 80);
  console::Screen screen;
  screen.clear_screen();
  console::ConsoleState state = screen.state();
  state.cursor_visible = true;
  state.cursor_row = 11;
  state.cursor_column = 58;
  state.cursor_shape = console::CursorShape::underline;
  state.cells[10][56].character = '5';
  terminal.feed(renderer.render(state));
  EXPECT_FALSE(terminal.cursor_visible()) << "the terminal's own cursor stays hidden";
  EXPECT_TRUE(terminal.background(11, 58).is_index(7)) << "the blank under the underline, reversed";

  state.cursor_shape = console::CursorShape::half_block;
  terminal.feed(renderer.render(state));
  EXPECT_EQ(terminal.text(11, 58), "\u2584");
  EXPECT_TRUE(terminal.foreground(11, 58).is_index(7) && terminal.background(11, 58).is_index(0));

  state.cursor_shape = console::CursorShape::underline;
  state.cursor_column = 57;
  terminal.feed(renderer.render(state));
  EXPECT_EQ(terminal.text(11, 57), "5") << "the digit under the cursor still shows";
  EXPECT_TRUE(terminal.foreground(11, 57).is_index(0) && terminal.background(11, 57).is_index(7));
  EXPECT_TRUE(terminal.background(11, 58).is_index(0) && terminal.text(11, 58) == " ")
      << "the cell left, as it is";

  state.cursor_visible = false;
  terminal.feed(renderer.render(state));
  EXPECT_TRUE(terminal.foreground(11, 57).is_index(7) && terminal.background(11, 57).is_index(0));
  EXPECT_FALSE(terminal.cursor_visible());
}

}  // namespace
