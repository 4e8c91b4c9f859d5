// The program inside GNU screen and tmux, each on the pseudo-terminal whose emulated terminal stands
// for the window they run in: the menu and the exit screen read back cell for cell with their
// colours must be the pictures the program draws on a terminal of its own. GNU screen with its
// default `bce off` (TERM=screen) leaves erased and inserted cells in the window's default colours,
// with `bce on` (TERM=screen-bce) in the colours in force; tmux fills them, though its entry says
// not, and shows 24-bit colours exactly where its window can (its RGB feature) and as the nearest
// of its 256 otherwise, as its own capture of the pane and the window show.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/menu_screen.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/started_programs.hpp"
#include "tests/support/temp_dir.hpp"

namespace e2e {
namespace {

using testing_support::ExitStatus;
using testing_support::TempDir;
using Colour = VtermScreen::Colour;
using testing_support::describe;

// One cell as the terminal shows it: its text, and its colours (a blank's foreground is not seen).
struct ShownCell {
  std::string text;
  Colour foreground;
  Colour background;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};
using Picture = std::vector<std::vector<ShownCell>>;

Picture picture_of(const VtermScreen& screen, int rows = 25, int columns = 80) {
  Picture picture(static_cast<std::size_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      ShownCell cell{screen.text(r, c), screen.foreground(r, c), screen.background(r, c)};
      if (cell.text == " ") cell.foreground = Colour{};
      picture[static_cast<std::size_t>(r - 1)].push_back(cell);
    }
  }
  return picture;
}

// The VGA palette (PC colours 0-15) and the ANSI number of each PC base colour, from the PC's
// documentation: the colours a 16-colour picture's index stands for.
constexpr std::uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr int ansi_number[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Colour exact_colour_of(const Colour& indexed) {
  if (indexed.kind != Colour::Kind::indexed || indexed.index > 15) return indexed;
  int pc = 0;
  while (ansi_number[pc] != indexed.index % 8) ++pc;
  const std::uint32_t rgb = vga_palette[pc + (indexed.index >= 8 ? 8 : 0)];
  return Colour::rgb_colour(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                            static_cast<std::uint8_t>(rgb));
}

// The picture in the exact VGA colours that its 16 colours stand for.
Picture in_exact_colours(Picture picture) {
  for (auto& row : picture) {
    for (auto& cell : row) {
      cell.foreground = exact_colour_of(cell.foreground);
      cell.background = exact_colour_of(cell.background);
    }
  }
  return picture;
}

// Where two pictures differ, rows `first` to `last`, columns `left` to `right` (empty: nowhere).
std::string differences(const Picture& shown, const Picture& wanted, int first = 1, int last = 25,
                        int left = 1, int right = 80) {
  std::string report;
  int count = 0;
  for (int r = first; r <= last; ++r) {
    for (int c = left; c <= right; ++c) {
      const ShownCell& a = shown[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      const ShownCell& b = wanted[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      if (a == b) continue;
      if (++count <= 8) {
        report += "(" + std::to_string(r) + "," + std::to_string(c) + ") '" + a.text + "' " +
                  describe(a.foreground) + " on " + describe(a.background) + ", not '" + b.text + "' " +
                  describe(b.foreground) + " on " + describe(b.background) + "\n";
      }
    }
  }
  if (count > 8) report += std::to_string(count - 8) + " more\n";
  return report;
}

// The menu and the exit screen's still part (inside the border of stars) as the program draws them
// on a terminal of its own, in 16 colours.
struct Reference {
  Picture menu;
  Picture exit_screen;
};

// The exit screen's logo and list inside the running border: rows 2 to 21, columns 2 to 79, and
// the rows below the border.
bool same_exit_screen(const Picture& shown, const Picture& wanted) {
  return differences(shown, wanted, 2, 21, 2, 79).empty() && differences(shown, wanted, 23, 25).empty();
}

const Reference& reference() {
  static const Reference pictures = [] {
    GameDirectory game;
    PtySession session(game.options());
    Reference r;
    EXPECT_TRUE(wait_for_menu(session));
    r.menu = picture_of(session.screen());
    session.send("\r");
    EXPECT_TRUE(
        session.wait_until([](const VtermScreen& s) { return s.row_text(22).find('*') != std::string::npos; },
                           "the exit screen"));
    // The still part is whole once a frame has been drawn after it.
    EXPECT_TRUE(session.keeps_running(std::chrono::milliseconds(300)));
    r.exit_screen = picture_of(session.screen());
    EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
    return r;
  }();
  return pictures;
}

std::string session_name() {
  return "t23-e2e-" + std::to_string(::getpid());
}

// A directory the multiplexer keeps its sockets in, its own to this test (mode 700, as both ask).
struct SocketDirectory {
  TempDir directory;
  SocketDirectory() { ::chmod(directory.path().c_str(), 0700); }
};

// What the window shows of the program's colours.
enum class WindowColours {
  sixteen,  // the 16 colours, as the program sends them to a terminal of 16 colours
  exact,    // the VGA colours exactly
  nearest,  // tmux's nearest of its 256 to each VGA colour: only the text and the blanks are compared
};

// How the multiplexer is set up for one case.
struct Multiplexer {
  const char* name;
  bool tmux;          // else GNU screen
  std::string setup;  // its configuration file
  WindowColours window;
  friend void PrintTo(const Multiplexer& m, std::ostream* out) { *out << m.name; }
};

// The picture with its colours left out where they are not compared; a default background stays,
// which no cell of the program's has.
Picture as_compared(Picture picture, WindowColours window) {
  if (window == WindowColours::exact) return in_exact_colours(std::move(picture));
  if (window == WindowColours::nearest) {
    for (auto& row : picture) {
      for (auto& cell : row) {
        cell.foreground = Colour{};
        if (cell.background.kind != Colour::Kind::terminal_default)
          cell.background = Colour::indexed_colour(0);
      }
    }
  }
  return picture;
}

// The picture's cells where `reference` shows a glyph; every other cell blank in no colour.
Picture only_glyphs(Picture picture, const Picture& reference) {
  for (std::size_t r = 0; r < picture.size(); ++r) {
    for (std::size_t c = 0; c < picture[r].size(); ++c) {
      if (reference[r][c].text == " ") picture[r][c] = ShownCell{" ", Colour{}, Colour{}};
    }
  }
  return picture;
}

// tmux's own capture of the pane, its colours included, as a terminal of the pane's size shows it.
Picture tmux_capture(const SocketDirectory& sockets) {
  const std::string command = "TMUX_TMPDIR='" + sockets.directory.path().string() + "' /usr/bin/tmux -L " +
                              session_name() + " capture-pane -e -p -N -t " + session_name() + " 2>&1";
  std::string captured;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) captured.append(buffer, n);
    ::pclose(pipe);
  }
  VtermScreen screen(25, 80);
  // Each row ends in a line feed; the last one would scroll the picture.
  if (!captured.empty() && captured.back() == '\n') captured.pop_back();
  std::string lines;
  // The capture's colours carry on from one row to the next, as its rows were drawn.
  for (const char byte : captured) {
    if (byte == '\n')
      lines += "\r\n";
    else
      lines.push_back(byte);
  }
  screen.feed("\x1b[?7l" + lines);
  return picture_of(screen);
}

// The program run inside the multiplexer, on a window of 80x25 whose TERM is xterm-256color.
PtyOptions options_inside(const Multiplexer& m, const GameDirectory& game, const SocketDirectory& sockets,
                          const std::filesystem::path& setup) {
  PtyOptions options = game.options();
  options.environment["HOME"] = sockets.directory.path().string();
  if (m.tmux) {
    options.program = "/usr/bin/tmux";
    options.environment["TMUX_TMPDIR"] = sockets.directory.path().string();
    // tmux runs the program through a shell: an ordinary user such as nobody may have none.
    options.environment["SHELL"] = "/bin/sh";
    options.arguments = {"-L",          session_name(), "-f",           setup.string(),
                         "new-session", "-s",           session_name(), "-x",
                         "80",          "-y",           "25",           testing_support::edit_program()};
  } else {
    options.program = "/usr/bin/screen";
    options.environment["SCREENDIR"] = sockets.directory.path().string();
    options.arguments = {"-c", setup.string(), "-S", session_name(), testing_support::edit_program()};
  }
  return options;
}

class MultiplexerTerminal : public ::testing::TestWithParam<Multiplexer> {
 protected:
  // A multiplexer that a failed test leaves running is ended.
  void TearDown() override {
    const std::string directory = sockets.directory.path().string();
    const std::string command = GetParam().tmux ? "TMUX_TMPDIR='" + directory + "' /usr/bin/tmux -L " +
                                                      session_name() + " kill-server 2>/dev/null"
                                                : "SCREENDIR='" + directory + "' /usr/bin/screen -S " +
                                                      session_name() + " -X quit >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
  }

  GameDirectory game;
  SocketDirectory sockets;
};

TEST_P(MultiplexerTerminal, ShowsTheMenuAndTheExitScreenCellForCell) {
  const Multiplexer& m = GetParam();
  const Reference& wanted = reference();
  const Picture menu = as_compared(wanted.menu, m.window);
  const Picture exit_screen = as_compared(wanted.exit_screen, m.window);
  // What the window shows, its colours as they are (16 or exact), or only its blanks (nearest).
  const auto shown = [&](const VtermScreen& s) {
    return m.window == WindowColours::nearest ? as_compared(picture_of(s), m.window) : picture_of(s);
  };
  const auto setup = sockets.directory / "setup";
  testing_support::write_file_contents(setup, m.setup);

  PtySession session(options_inside(m, game, sockets, setup));
  const bool menu_right = static_cast<bool>(
      session.wait_until([&](const VtermScreen& s) { return differences(shown(s), menu).empty(); },
                         "the menu, cell for cell", std::chrono::milliseconds(8000)));
  EXPECT_TRUE(menu_right) << differences(shown(session.screen()), menu);
  if (m.tmux) {
    // tmux keeps the colours the program sent, whatever its window shows of them. Its capture
    // leaves out the colours of cells that nothing was written to: the glyphs are compared.
    EXPECT_EQ(differences(only_glyphs(tmux_capture(sockets), wanted.menu),
                          only_glyphs(in_exact_colours(wanted.menu), wanted.menu)),
              "")
        << "tmux's capture";
  }

  session.send("\r");
  const bool exit_right = static_cast<bool>(
      session.wait_until([&](const VtermScreen& s) { return same_exit_screen(shown(s), exit_screen); },
                         "the exit screen, cell for cell", std::chrono::milliseconds(8000)));
  EXPECT_TRUE(exit_right) << differences(shown(session.screen()), exit_screen, 2, 21, 2, 79);
  session.press_until_exit("x");
}

const std::string screen_setup = "startup_message off\n";

INSTANTIATE_TEST_SUITE_P(
    Multiplexers, MultiplexerTerminal,
    ::testing::Values(
        Multiplexer{"screen_bce_off", false, screen_setup + "defbce off\nterm screen\n",
                    WindowColours::sixteen},
        Multiplexer{"screen_bce_on", false, screen_setup + "defbce on\nterm screen-bce\n",
                    WindowColours::sixteen},
        Multiplexer{"tmux_with_rgb", true,
                    "set -g status off\nset -g default-terminal tmux-256color\nset -g default-shell /bin/sh\n"
                    "set -as terminal-features ',xterm*:RGB'\n",
                    WindowColours::exact},
        Multiplexer{
            "tmux_without_rgb", true,
            "set -g status off\nset -g default-terminal tmux-256color\nset -g default-shell /bin/sh\n",
            WindowColours::nearest}),
    [](const ::testing::TestParamInfo<Multiplexer>& info) { return std::string(info.param.name); });

// Konsole's insert-character leaves its cells in konsole's default colours (libvterm made to do so):
// the exit screen's row 22, whose stars run right, must stay black on every frame once konsole is
// known, by its environment at once or by its answer to the identity questions.
struct KonsoleCase {
  const char* name;
  bool environment;  // KONSOLE_VERSION set, and the terminal silent
  friend void PrintTo(const KonsoleCase& k, std::ostream* out) { *out << k.name; }
};

class KonsoleInsert : public ::testing::TestWithParam<KonsoleCase> {};

TEST_P(KonsoleInsert, LeavesNoCellOfTheExitScreenInTheTerminalsColours) {
  GameDirectory game;
  PtyOptions options = game.options();
  options.fills_with_default = "@";
  options.answers_queries = false;
  if (GetParam().environment) options.environment["KONSOLE_VERSION"] = "221203";
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  // Konsole 22.12's answers to the identity questions, as recorded from it.
  if (!GetParam().environment) session.send("\x1bP>|Konsole 22.12.3\x1b\\\x1b[>1;115;0c\x1b[?62;1;4c");
  ASSERT_TRUE(session.keeps_running(std::chrono::milliseconds(100)));
  const std::size_t known_at = session.terminal_output().size();
  session.send("\r");
  ASSERT_TRUE(session.wait_until(
      [](const VtermScreen& s) { return s.row_text(22).find('*') != std::string::npos; }, "the exit screen"));
  // A second and a half of frames, each row 22 looked at as it comes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int looked = 0;
  while (std::chrono::steady_clock::now() < until) {
    ASSERT_TRUE(session.keeps_running(std::chrono::milliseconds(50)));
    ++looked;
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(session.screen().background(22, column).kind, Colour::Kind::indexed)
          << "row 22, column " << column << ", look " << looked;
    }
  }
  // Nor is its insert-character used once konsole is known: it spoils more than the cells it makes.
  EXPECT_EQ(session.terminal_output().find("\x1b[@", known_at), std::string::npos);
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
  EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Known, KonsoleInsert,
                         ::testing::Values(KonsoleCase{"ByItsEnvironment", true},
                                           KonsoleCase{"ByItsAnswer", false}),
                         [](const ::testing::TestParamInfo<KonsoleCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
