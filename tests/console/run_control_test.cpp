// The ends of the run: the fatal report with its line breaks, the closing prompt, the break, the
// normal end, and where the report goes.

#include "console/run_control.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "console/console.hpp"
#include "console/failure.hpp"
#include "console/message_table.hpp"
#include "tests/support/memory_host.hpp"

namespace {

using console::CallSite;
using console::Console;
using testing_support::MemoryRun;
using testing_support::row_trimmed;

// Passed to the calls that are meant to fail, so that the report names a known place. Both halves
// are shorter than four hexadecimal digits, so 01D8:0042 also proves the leading zeros are kept.
constexpr CallSite site{0x01D8, 0x0042};

// The whole code selects the text, not its low byte alone: 0x1005 has a message, while 0x0005,
// with the same low byte, falls back to "Unprintable error", as 0x1001 does.
TEST(MessageText, FindsEveryClassAndFallsBackToUnprintable) {
  struct Case {
    console::MessageCode code;
    const char* text;
  };
  for (const Case& c : {Case{0x1005, "Illegal function call"}, Case{0x103D, "Disk full"},
                        Case{0x104C, "Path not found"}, Case{0x8000, "Redo from start"},
                        Case{0x8007, "Hit any key to return to system"}, Case{0x800D, "*Break*"},
                        Case{0x9800, "Requires DOS 2.10 or later"}, Case{0x1001, "Unprintable error"},
                        Case{0x10FF, "Unprintable error"}, Case{0x0005, "Unprintable error"}}) {
    EXPECT_EQ(console::message_text(c.code), c.text) << std::hex << c.code;
  }
}

// A run whose output is redirected: the report goes to standard output, with no prompt.
TEST(FatalReport, RedirectedOutputGetsTheWholeLineAndNoPrompt) {
  MemoryRun host;
  // The first flag says that standard input is the console, the second that standard output is.
  host.flags = {true, false};
  // A key lies ready although none is wanted: a prompt shown by mistake would take it and raise
  // the count checked below, instead of finding no input.
  host.keys.type("k");
  Console con(host.ports());
  // Row 50 lies outside 1 to 25, so the call fails, and run() turns the failure into the report
  // and status 1.
  const int status = con.run([&](Console&) { con.move_cursor(50, 1, site); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(host.out.text, "\r\nIllegal function call in module ZORB     at address 01D8:0042\r\n");
  EXPECT_EQ(host.keys.taken, 0) << "no closing key is awaited";
}

// Drives RunControl directly, without a Console around it, so the ProgramEnd that carries the exit
// status has to be caught here. A number without a message, such as 1, still gives a complete
// report.
TEST(FatalReport, LinesOfEachNumberAndLeadingZerosInTheAddress) {
  struct Case {
    std::uint8_t number;
    const char* report;
  };
  for (const Case& c : {Case{71, "\r\nDisk not ready in module ZORB     at address 01D8:0042\r\n"},
                        Case{1, "\r\nUnprintable error in module ZORB     at address 01D8:0042\r\n"},
                        Case{13, "\r\nType mismatch in module ZORB     at address 01D8:0042\r\n"}}) {
    MemoryRun host;
    host.flags = {false, false};
    console::Screen screen;
    console::FileTable files(host.files);
    console::RunControl run(screen, host.keys, files, host.display, host.out, host.flags);
    try {
      run.fatal_error(c.number, site);
      // Reached only if fatal_error returns, which it must not do. The number is widened to int
      // because a std::uint8_t would be printed as a character.
      ADD_FAILURE() << "the report of " << int{c.number} << " did not end the run";
    } catch (const console::ProgramEnd& end) {
      EXPECT_EQ(end.exit_status, 1);
    }
    EXPECT_EQ(host.out.text, c.report);
  }
}

// The report opens with a line break, so from row 2 it lands on row 3. Its own line end and the
// break before the prompt leave row 4 empty and put the prompt on row 5, and the prompt's line end
// leaves the cursor on row 6.
TEST(FatalReport, OnTheConsoleItStandsBelowThePrintPositionThenThePrompt) {
  MemoryRun host;
  host.flags = {true, true};
  host.keys.type("k");  // the closing key
  Console con(host.ports());
  const int status = con.run([&](Console& c) {
    c.clear_screen();
    c.write_text("The # of track you wanna play (1-5):3");
    c.end_line();  // the typed line leaves the print position at row 2, column 1
    c.move_cursor(99, 1, site);
  });
  EXPECT_EQ(status, 1);
  const auto& state = host.display.last;
  EXPECT_EQ(row_trimmed(state, 2), "");
  EXPECT_EQ(row_trimmed(state, 3), "Illegal function call in module ZORB     at address 01D8:0042");
  EXPECT_EQ(row_trimmed(state, 4), "");
  EXPECT_EQ(row_trimmed(state, 5), "Hit any key to return to system");
  EXPECT_EQ(state.cursor_row, 6);
  EXPECT_EQ(state.cursor_column, 1);
  EXPECT_TRUE(state.cursor_visible);
  EXPECT_EQ(host.keys.taken, 1);
  EXPECT_EQ(host.keys.pauses, 1);
  EXPECT_GE(host.keys.discards, 1) << "keys typed ahead are emptied before the wait";
  // The report goes to one place only: shown on the screen, it must not appear on standard output
  // as well.
  EXPECT_EQ(host.out.text, "");
}

TEST(FatalReport, OnlyStandardInputRedirectedShowsTheReportWithoutPrompt) {
  MemoryRun host;
  host.flags = {false, true};
  Console con(host.ports());
  const int status = con.run([&](Console& c) {
    c.clear_screen();
    c.move_cursor(0, 1, site);
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(row_trimmed(host.display.last, 2),
            "Illegal function call in module ZORB     at address 01D8:0042");
  // Two rows below the report is where the prompt would stand if it were shown.
  EXPECT_EQ(row_trimmed(host.display.last, 4), "");
  EXPECT_EQ(host.keys.taken, 0);
}

// Even with both streams redirected the grid is still kept and handed to the display. Column 90
// ends the run, and row 25 is then blanked in the colour set last: background 1 and foreground 4
// make 0x14.
TEST(FatalReport, BlanksRowTwentyFiveAndKeepsTheRestOfTheScreen) {
  MemoryRun host;
  host.flags = {false, false};
  Console con(host.ports());
  con.run([&](Console& c) {
    c.clear_screen();
    c.write_line("kept");
    c.move_cursor(25, 1);
    c.write_text("bottom");
    c.set_colour(4, 1);
    c.move_cursor(1, 90, site);
  });
  EXPECT_EQ(row_trimmed(host.display.last, 1), "kept");
  EXPECT_EQ(row_trimmed(host.display.last, 25), "");
  EXPECT_EQ(host.display.last.cell(25, 1).attribute, 0x14);
}

// Unlike the fatal report, the break has no line break before it: "Number:42" ends in column 9 and
// *Break* follows from column 10. It is also an ordinary end, with status 0.
TEST(BreakProgram, WritesBreakBehindTheTypedTextThenThePrompt) {
  MemoryRun host;
  host.flags = {true, true};
  host.keys.type("k");
  console::Screen screen;
  console::FileTable files(host.files);
  console::RunControl run(screen, host.keys, files, host.display, host.out, host.flags);
  screen.clear_screen();
  screen.write_text("Number:42");
  // No real exit status, so a break that fails to throw cannot pass for status 0.
  int status = -1;
  try {
    run.break_program();
    ADD_FAILURE() << "the break did not end the run";
  } catch (const console::ProgramEnd& end) {
    status = end.exit_status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(row_trimmed(host.display.last, 1), "Number:42*Break*");
  EXPECT_EQ(row_trimmed(host.display.last, 2), "Hit any key to return to system");
  EXPECT_EQ(host.display.last.cursor_row, 3);
  EXPECT_EQ(host.keys.taken, 1);
}

// Apart from row 25, the picture stays. The cursor is shown again at the print position, row 7,
// column 5, although clear_screen had hidden it.
TEST(EndProgram, WritesNothingAndLeavesTheScreenAsDrawn) {
  MemoryRun host;
  host.flags = {true, true};
  Console con(host.ports());
  const int status = con.run([&](Console& c) {
    c.clear_screen();
    c.write_line("the last picture");
    c.move_cursor(25, 1);
    c.write_text("row 25 is blanked at the end");
    c.move_cursor(7, 5);
    c.end_program();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(host.out.text, "");
  EXPECT_EQ(host.keys.taken, 0);
  EXPECT_EQ(row_trimmed(host.display.last, 1), "the last picture");
  EXPECT_EQ(row_trimmed(host.display.last, 25), "");
  EXPECT_EQ(host.display.last.cursor_row, 7);
  EXPECT_EQ(host.display.last.cursor_column, 5);
  EXPECT_TRUE(host.display.last.cursor_visible);
  EXPECT_EQ(host.display.last.cursor_shape, console::CursorShape::user);
}

// No key is queued and input is not the console, so read_key meets the end of the input. That ends
// the run from inside the call with status 0, without a report.
TEST(EndProgram, EndOfRedirectedInputAtAKeyWaitEndsQuietly) {
  MemoryRun host;
  host.flags = {false, false};
  Console con(host.ports());
  const int status = con.run([&](Console& c) {
    c.clear_screen();
    c.read_key();
    ADD_FAILURE() << "the run goes on after the input ended";
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(host.out.text, "");
}

}  // namespace
