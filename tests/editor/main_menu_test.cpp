// The title menu on the in-memory host: its screen cell for cell, and what each key does.

#include "editor/main_menu.hpp"

#include <gtest/gtest.h>

#include "tests/support/memory_host.hpp"

namespace {

using console::Console;
using testing_support::MemoryRun;
using testing_support::screen_text;

// Runs the menu on an in-memory host and compares what it presents with this 25-row text. Keys are
// queued before the run starts, so a test's key string decides how far the menu gets, and running
// out of keys ends the run. Two tests put their own display in the ports to look at single
// pictures as they arrive; the others read the host's last picture, its output text, the exit
// status or the count of keys taken.
const char* const menu_screen =
    " Z O R B L E T R O N I X    R E G I S T E R E D   S A V E G A M E    E D I T O R\n"
    "\n"
    "\n"
    "\n"
    "                          1 - Select track\n"
    "                          2 - Edit # of Hogs\n"
    "                          3 - Select League\n"
    "                          4 - Select regular/bonus race\n"
    "\n"
    "\n"
    "                        Select an option (enter to quit):\n"
    "\n\n\n\n\n\n\n\n\n\n\n\n\n\n";

// Runs the editor with these keys as redirected input and gives the exit status.
int run_menu(MemoryRun& host, std::string_view keys) {
  host.keys.type(keys);
  Console con(host.ports());
  return con.run([](Console& c) { editor::run_main_menu(c); });
}

TEST(MainMenu, DrawsTheTitleMenuAndWaitsBehindThePrompt) {
  MemoryRun host;
  run_menu(host, "");
  EXPECT_EQ(screen_text(host.display.last), menu_screen);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(host.display.last.cell(row, column).attribute, 0x07) << row << "," << column;
    }
  }
  // The prompt is 24 blanks and 33 characters, ending in column 57, so the print position waits at
  // column 58.
  EXPECT_EQ(host.display.last.row, 11);
  EXPECT_EQ(host.display.last.column, 58);
}

TEST(MainMenu, TheCursorIsHiddenWhileTheMenuWaits) {
  MemoryRun host;
  // Starts false, so a run that presents no picture fails the test too.
  bool hidden_while_waiting = false;
  struct Watch final : console::Display {
    bool* hidden;
    int count = 0;
    void present(const console::ConsoleState& s) override {
      // The first picture is the one the menu waits behind; the last one is the end of the run.
      if (++count == 1) *hidden = s.row == 11 && s.column == 58 && !s.cursor_visible;
    }
    void present_frame(const console::ConsoleState&) override {}
  } watch;
  // Must be set before the run, because present writes through this pointer.
  watch.hidden = &hidden_while_waiting;
  console::HostPorts ports{watch, host.keys, host.out, host.files, host.flags};
  Console watched(ports);
  watched.run([](Console& c) { editor::run_main_menu(c); });
  EXPECT_TRUE(hidden_while_waiting);
}

TEST(MainMenu, RefusedDigitShowsTryAgainAndSwallowsTheNextKey) {
  MemoryRun host;
  // "7", then "1" (swallowed: it must not start the track editor), then the end of input at the
  // menu drawn again.
  host.keys.type("71");
  std::vector<std::string> pictures;
  struct Record final : console::Display {
    std::vector<std::string>* pictures;
    void present(const console::ConsoleState& s) override { pictures->push_back(screen_text(s)); }
    void present_frame(const console::ConsoleState&) override {}
  } record;
  record.pictures = &pictures;
  console::HostPorts ports{record, host.keys, host.out, host.files, host.flags};
  Console recorded(ports);
  const int status = recorded.run([](Console& c) { editor::run_main_menu(c); });
  EXPECT_EQ(status, 0);
  // Stops here on a shorter list, since the checks below index the first three pictures. More may
  // follow.
  ASSERT_GE(pictures.size(), 3u);
  EXPECT_EQ(pictures[0], menu_screen);
  std::string refused = menu_screen;
  // Finds the line break that ends the prompt row and steps past it to the start of row 12. The
  // inserted text brings no line break, so the picture keeps its 25 rows.
  const auto row12 = refused.find("\n", refused.find("Select an option")) + 1;
  refused.insert(row12, "Try again!");
  EXPECT_EQ(pictures[1], refused);
  EXPECT_EQ(pictures[2], menu_screen) << "the swallowed key leaves the menu drawn again";
}

TEST(MainMenu, KeysWithValueZeroLeave) {
  // The zero byte is built with a count because a plain "\0" literal would convert to an empty
  // string, leaving no key to take.
  for (const std::string& key :
       std::vector<std::string>{"\r", "0", "a", " ", "\x1b", "&", std::string(1, '\0'), "\xff", "+", "E"}) {
    MemoryRun host;
    EXPECT_EQ(run_menu(host, key), 0);
    EXPECT_EQ(host.out.text, "") << "key " << static_cast<int>(key[0]);
    EXPECT_EQ(host.keys.taken, 1) << "left at once on key " << static_cast<int>(key[0]);
  }
}

TEST(MainMenu, PercentEndsWithTheTypeMismatchReport) {
  MemoryRun host;
  EXPECT_EQ(run_menu(host, "%"), 1);
  EXPECT_TRUE(host.out.text.starts_with("\r\nType mismatch in module ZORB     at address "));
  EXPECT_TRUE(host.out.text.ends_with("\r\n"));
  // The address digits may vary, but the equal length holds them to nine characters, as in
  // 0000:0000.
  EXPECT_EQ(host.out.text.size(),
            std::string("\r\nType mismatch in module ZORB     at address 0000:0000\r\n").size());
}

}  // namespace
