// Whether a message before the end waits for a key: only in a console window made for the program
// alone, in a window that is shown, where the message shows and a key can be read; never in a
// shell's console, never in a console nobody sees (CREATE_NO_WINDOW), and never under wine, whose
// console on a Unix terminal has the program alone on it but stays. (Wine never waits, so the
// console without a window is shown here, under wine too, by the decision alone.)

#include "host/windows/pure/console_ownership.hpp"

#include <gtest/gtest.h>

namespace {

using host::ConsoleOwnership;

TEST(WindowsConsoleOwnership, OnlyAConsoleOfTheProgramsOwnClosesWithIt) {
  struct Case {
    const char* what;
    ConsoleOwnership ownership;
    bool closes;
  };
  const Case cases[] = {
      {"a double-click in Explorer", {1, true, true, true, false}, true},
      {"from cmd.exe or PowerShell", {2, true, true, true, false}, false},
      {"from a shell started by another program", {3, true, true, true, false}, false},
      {"no console at all", {0, false, false, false, false}, false},
      {"its own console, input from a file", {1, false, true, true, false}, false},
      {"its own console, errors to a file", {1, true, false, true, false}, false},
      // Nobody would see the message nor press the key: the program must not wait for ever.
      {"started with CREATE_NO_WINDOW", {1, true, true, false, false}, false},
      {"its own console in a hidden window", {1, true, true, false, false}, false},
      {"under wine on a Unix terminal", {1, true, true, true, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(host::window_closes_with_program(c.ownership), c.closes) << c.what;
}

}  // namespace
