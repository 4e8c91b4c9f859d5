// The exit screen on the in-memory host: the logo and board list cell for cell, the five phases of
// the running border, the keys that end it and those that do not, and the end of the run.

#include "editor/exit_screen.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "editor/main_menu.hpp"
#include "host/pc/cp437.hpp"
#include "host/terminal/utf8.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/memory_host.hpp"

namespace {

using console::Console;
using console::ConsoleState;
using console::Keystroke;
using testing_support::row_text;
using testing_support::row_trimmed;

// A display that keeps every picture and every frame, and lets keys arrive while a given frame is
// on the screen: the keys of frame n join the queue right after frame n is shown.
class FrameScript final : public console::Display {
 public:
  explicit FrameScript(testing_support::ScriptedKeys& keys) : keys_(keys) {}

  void present(const ConsoleState& state) override {
    last = state;
    pictures.push_back(state);
  }
  void present_frame(const ConsoleState& state) override {
    last = state;
    frames.push_back(state);
    // An animation that no key ends would hang the test; this ends it as a failure instead.
    if (frames.size() > 1000) throw std::runtime_error("the animation did not end");
    const auto arriving = arrivals.find(frames.size());
    if (arriving != arrivals.end()) {
      for (const Keystroke key : arriving->second) keys_.press(key);
    }
  }

  std::map<std::size_t, std::vector<Keystroke>> arrivals;
  ConsoleState last{};
  std::vector<ConsoleState> pictures;
  std::vector<ConsoleState> frames;

 private:
  testing_support::ScriptedKeys& keys_;
};

// One run on the memory host, with the keyboard as the console unless a test says otherwise.
struct ExitScreenRun {
  testing_support::MemoryRun host;
  FrameScript display{host.keys};

  ExitScreenRun() { host.flags = console::ConsoleFlags{true, true}; }

  void key_at_frame(std::size_t frame, Keystroke key) { display.arrivals[frame].push_back(key); }

  int run(const std::function<void(Console&)>& program = editor::run_exit_screen) {
    console::HostPorts ports{display, host.keys, host.out, host.files, host.flags};
    Console con(ports);
    return con.run(program);
  }
};

// The picture the exit screen shows before its first frame: the keyboard is emptied behind it.
const ConsoleState& before_the_stars(const ExitScreenRun& run) {
  EXPECT_FALSE(run.display.pictures.empty());
  return run.display.pictures.front();
}

std::vector<std::string> fixture_lines(const std::string& name) {
  std::istringstream file(testing_support::file_contents(std::string(ZORBL_EDITOR_FIXTURES) + "/" + name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// A row as its glyphs in UTF-8, trailing blanks removed: the form of the screen fixture.
std::string glyph_row(const ConsoleState& state, int row) {
  std::string text;
  for (const char byte : row_trimmed(state, row)) host::append_utf8(text, host::cp437_to_unicode(byte));
  return text;
}

// A row's attributes as hex digits: "7" for 07h, "4" for 04h.
std::string attribute_row(const ConsoleState& state, int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    text.push_back("0123456789ABCDEF"[state.cell(row, column).attribute & 0x0F]);
    if (state.cell(row, column).attribute > 0x0F) text.back() = '?';
  }
  return text;
}

// The bytes of a row from column `first` to column `last`.
std::string columns(const ConsoleState& state, int row, int first, int last) {
  return row_text(state, row)
      .substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

TEST(ExitScreen, FirstFrameMatchesTheFixtureCellForCell) {
  ExitScreenRun run;
  run.key_at_frame(1, Keystroke::character('x'));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(run.display.frames.size(), 5u);
  const ConsoleState& frame = run.display.frames.front();

  const std::vector<std::string> glyphs = fixture_lines("exit_screen.txt");
  const std::vector<std::string> colours = fixture_lines("exit_screen_colours.txt");
  ASSERT_EQ(glyphs.size(), 25u);
  ASSERT_EQ(colours.size(), 25u);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(glyph_row(frame, row), glyphs[static_cast<std::size_t>(row - 1)]) << "row " << row;
    EXPECT_EQ(attribute_row(frame, row), colours[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
}

TEST(ExitScreen, LogoAndBoardListAreDrawnInTheStartColoursClearOfTheBorder) {
  ExitScreenRun run;
  run.key_at_frame(1, Keystroke::character('x'));
  run.run();
  const ConsoleState& screen = before_the_stars(run);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen.cell(row, column).attribute, 0x07) << row << "," << column;
    }
  }
  // The border's rows and columns are still blank: no text lies where the stars will run.
  EXPECT_EQ(row_trimmed(screen, 1), "");
  EXPECT_EQ(row_trimmed(screen, 22), "");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screen.cell(row, 1).character, ' ') << "row " << row;
    EXPECT_EQ(screen.cell(row, 80).character, ' ') << "row " << row;
  }
  // The colours for the stars are set before the first poll, and the stars are not drawn yet.
  EXPECT_EQ(screen.attribute, 0x04);
}

TEST(ExitScreen, LogoAndBoardListLinesHaveTheirLengths) {
  ExitScreenRun run;
  run.key_at_frame(1, Keystroke::character('x'));
  run.run();
  const ConsoleState& screen = before_the_stars(run);
  EXPECT_EQ(row_trimmed(screen, 2), "");
  EXPECT_EQ(row_trimmed(screen, 3).size(), 76u);
  for (int row = 4; row <= 8; ++row) EXPECT_EQ(row_trimmed(screen, row).size(), 77u) << "row " << row;
  EXPECT_EQ(row_trimmed(screen, 9), "");
  for (int row = 10; row <= 19; ++row) EXPECT_EQ(row_trimmed(screen, row).size(), 77u) << "row " << row;
  for (int row = 3; row <= 19; ++row) EXPECT_EQ(columns(screen, row, 1, 2), "  ") << "row " << row;
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(row_trimmed(screen, row), "") << "row " << row;
}

TEST(ExitScreen, BoardListFrameIsMadeOfItsBytes) {
  ExitScreenRun run;
  run.key_at_frame(1, Keystroke::character('x'));
  run.run();
  const ConsoleState& screen = before_the_stars(run);
  EXPECT_EQ(row_trimmed(screen, 10),
            "  \xB3 Board Name          Position       Phone        Nodes SysOp             \xB3");
  EXPECT_EQ(row_trimmed(screen, 11), "  \xB3 -" + std::string(17, '\xC4') + "\xFA -" +
                                         std::string(12, '\xC4') + "\xFA -" + std::string(10, '\xC4') +
                                         "\xFA -" + std::string(3, '\xC4') + "\xFA -" +
                                         std::string(15, '\xC4') + "\xFA \xB3");
  for (int row = 12; row <= 18; ++row) {
    EXPECT_EQ(screen.cell(row, 3).character, 0xB3) << "row " << row;
    EXPECT_EQ(screen.cell(row, 77).character, 0xB3) << "row " << row;
  }
  EXPECT_EQ(row_trimmed(screen, 19), "  |" + std::string(73, '\xC4') + "|");
}

TEST(ExitScreen, ListingRowsHoldTheirEntriesInTheirColumns) {
  ExitScreenRun run;
  run.key_at_frame(1, Keystroke::character('x'));
  run.run();
  const ConsoleState& screen = before_the_stars(run);
  const std::regex name("[^ .][^.]*[^ .]\\.*");
  const std::regex position("[0-9]:[0-9]+/[0-9]+\\.*");
  // Telephone numbers of the 555-0100 to 555-0199 block, which is kept for fiction.
  const std::regex phone("[0-9]{3}-555-01[0-9]{2}");
  const std::regex sysop("[^ ](.*[^ ])? *");
  for (int row = 12; row <= 18; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(columns(screen, row, 1, 4), "  \xB3 ");
    EXPECT_TRUE(std::regex_match(columns(screen, row, 5, 23), name)) << columns(screen, row, 5, 23);
    EXPECT_EQ(columns(screen, row, 24, 24), " ");
    EXPECT_TRUE(std::regex_match(columns(screen, row, 25, 38), position)) << columns(screen, row, 25, 38);
    EXPECT_EQ(columns(screen, row, 39, 39), " ");
    EXPECT_TRUE(std::regex_match(columns(screen, row, 40, 51), phone)) << columns(screen, row, 40, 51);
    EXPECT_EQ(columns(screen, row, 52, 54), "   ");
    EXPECT_TRUE(std::isdigit(screen.cell(row, 55).character));
    EXPECT_EQ(columns(screen, row, 56, 58), "   ");
    EXPECT_TRUE(std::regex_match(columns(screen, row, 59, 75), sysop)) << columns(screen, row, 59, 75);
    EXPECT_EQ(columns(screen, row, 76, 80), " \xB3   ");
  }
}

TEST(ExitScreen, EachPhaseOfTheCycleMovesTheStarsOneStepAnticlockwise) {
  // Where the stars stand in each phase: the first star of each edge, then every fifth cell after
  // it. Row 1 runs left, row 22 right, column 80 up and column 1 down.
  struct Phase {
    int row_1_first_column;
    int row_22_first_column;
    int column_80_first_row;  // of rows 2 to 21
    int column_1_first_row;
  };
  const Phase phases[] = {{1, 2, 5, 3}, {5, 3, 4, 4}, {4, 4, 3, 5}, {3, 5, 2, 6}, {2, 1, 6, 2}};
  const auto star_at = [](int place, int first) { return place >= first && (place - first) % 5 == 0; };

  ExitScreenRun run;
  run.key_at_frame(6, Keystroke::character('x'));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(run.display.frames.size(), 10u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("phase " + std::to_string(i + 1));
    const ConsoleState& frame = run.display.frames[i];
    const Phase& phase = phases[i];
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(frame.cell(1, column).character, star_at(column, phase.row_1_first_column) ? '*' : ' ')
          << "row 1, column " << column;
      EXPECT_EQ(frame.cell(22, column).character, star_at(column, phase.row_22_first_column) ? '*' : ' ')
          << "row 22, column " << column;
      EXPECT_EQ(frame.cell(1, column).attribute, 0x04);
      EXPECT_EQ(frame.cell(22, column).attribute, 0x04);
    }
    for (int row = 2; row <= 21; ++row) {
      EXPECT_EQ(frame.cell(row, 80).character, star_at(row, phase.column_80_first_row) ? '*' : ' ')
          << "row " << row << ", column 80";
      EXPECT_EQ(frame.cell(row, 1).character, star_at(row, phase.column_1_first_row) ? '*' : ' ')
          << "row " << row << ", column 1";
      EXPECT_EQ(frame.cell(row, 80).attribute, 0x04);
      EXPECT_EQ(frame.cell(row, 1).attribute, 0x04);
    }
  }
  // The cycles join without a jump: the next cycle starts where the first one started.
  EXPECT_EQ(run.display.frames[5].cells, run.display.frames[0].cells);
}

TEST(ExitScreen, KeyEndsTheAnimationAtTheEndOfItsCycle) {
  struct Case {
    const char* what;
    std::vector<Keystroke> keys;
    std::size_t arrives_at_frame;
    std::size_t frames_shown;
  };
  const Case cases[] = {
      {"a letter while the first frame shows", {Keystroke::character('x')}, 1, 5},
      {"a letter in the middle of the first cycle", {Keystroke::character('x')}, 3, 5},
      {"a letter after the first cycle's last frame", {Keystroke::character('x')}, 5, 5},
      {"a letter while the second cycle starts", {Keystroke::character('x')}, 6, 10},
      {"Escape in the second cycle", {Keystroke::character(27)}, 9, 10},
      {"an extended key", {Keystroke::extended(console::scan::f1)}, 2, 5},
      {"Ctrl-Break and then a letter", {Keystroke::ctrl_break(), Keystroke::character('x')}, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExitScreenRun run;
    for (const Keystroke key : c.keys) run.key_at_frame(c.arrives_at_frame, key);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.display.frames.size(), c.frames_shown);
    EXPECT_TRUE(run.host.keys.queue.empty()) << "the key is used up by the poll";
    EXPECT_EQ(run.host.out.text, "");
  }
}

TEST(ExitScreen, KeysThatPollAsNothingDoNotEndTheAnimation) {
  // Ctrl-Break is dropped by the poll, and so is a key the keyboard does not deliver.
  for (const Keystroke key : {Keystroke::ctrl_break(), Keystroke::not_delivered(28)}) {
    ExitScreenRun run;
    run.key_at_frame(2, key);
    run.key_at_frame(12, Keystroke::character('x'));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.display.frames.size(), 15u);
  }
}

TEST(ExitScreen, KeysTypedAheadAreEmptiedAndDoNotEndTheAnimation) {
  ExitScreenRun run;
  run.host.keys.type("\r\r");
  run.host.keys.press(Keystroke::extended(console::scan::up));
  run.key_at_frame(7, Keystroke::character('x'));
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.display.frames.size(), 10u);
  EXPECT_EQ(run.host.keys.taken, 4);
}

TEST(ExitScreen, EnterOnTheMenuLeadsHereAndASecondEnterTypedAheadIsEmptied) {
  ExitScreenRun run;
  run.host.keys.type("\r\r");
  run.key_at_frame(2, Keystroke::character(' '));
  EXPECT_EQ(run.run([](Console& c) { editor::run_main_menu(c); }), 0);
  ASSERT_EQ(run.display.frames.size(), 5u);
  const std::vector<std::string> glyphs = fixture_lines("exit_screen.txt");
  ASSERT_EQ(glyphs.size(), 25u);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(glyph_row(run.display.frames.front(), row), glyphs[static_cast<std::size_t>(row - 1)])
        << "row " << row;
  }
}

TEST(ExitScreen, TheRunEndsWithTheLastFrameStillShown) {
  ExitScreenRun run;
  run.key_at_frame(4, Keystroke::character('q'));
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.host.out.text, "") << "the normal end writes no report";
  ASSERT_EQ(run.display.frames.size(), 5u);
  const ConsoleState& last_frame = run.display.frames.back();
  const ConsoleState& at_end = run.display.last;
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(at_end.cells[static_cast<std::size_t>(row - 1)],
              last_frame.cells[static_cast<std::size_t>(row - 1)])
        << "row " << row;
  }
  EXPECT_EQ(row_trimmed(at_end, 25), "");
  // The last mark of the frame went to row 2, column 1; the print position is behind it and the
  // cursor is shown there again.
  EXPECT_EQ(at_end.row, 2);
  EXPECT_EQ(at_end.column, 2);
  EXPECT_TRUE(at_end.cursor_visible);
  EXPECT_EQ(at_end.cursor_row, 2);
  EXPECT_EQ(at_end.cursor_column, 2);
}

TEST(ExitScreen, RedirectedInputIsReadToItsEndAndTheRunEndsWithStatusZero) {
  for (const std::string& input : {std::string(""), std::string("abc\r"), std::string("\0\x1b", 2)}) {
    SCOPED_TRACE("input of " + std::to_string(input.size()) + " bytes");
    ExitScreenRun run;
    run.host.flags.input_is_console = false;
    run.host.keys.type(input);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.host.keys.taken, static_cast<int>(input.size()));
    EXPECT_TRUE(run.display.frames.empty()) << "every byte is emptied away before the animation";
    EXPECT_EQ(run.host.out.text, "");
    EXPECT_EQ(row_trimmed(run.display.last, 1), "");
    EXPECT_EQ(row_trimmed(run.display.last, 3).size(), 76u);
  }
}

}  // namespace
