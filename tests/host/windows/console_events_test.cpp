// What the console's control events do to the run, and one Ctrl-Break for one press however many
// ways it is reported.

#include "host/windows/pure/console_events.hpp"

#include <gtest/gtest.h>

#include "host/windows/pure/break_pairing.hpp"

namespace {

using Kind = host::ConsoleEventAction::Kind;

TEST(WindowsConsoleEvents, EachEventHasItsAction) {
  struct EventCase {
    std::uint32_t event;
    Kind kind;
    int status;
  };
  const EventCase cases[] = {
      {host::console_event::ctrl_c, Kind::ctrl_c_key, 0},
      {host::console_event::ctrl_break, Kind::ctrl_break_key, 0},
      {host::console_event::close, Kind::end_run, 129},
      {host::console_event::logoff, Kind::end_run, 143},
      {host::console_event::shutdown, Kind::end_run, 143},
      {3, Kind::pass_on, 0},
      {4, Kind::pass_on, 0},
      {7, Kind::pass_on, 0},
  };
  for (const EventCase& c : cases) {
    const host::ConsoleEventAction action = host::console_event_action(c.event);
    EXPECT_EQ(action.kind, c.kind) << "event " << c.event;
    if (c.kind == Kind::end_run) {
      EXPECT_EQ(action.exit_status, c.status) << "event " << c.event;
    }
  }
}

TEST(WindowsBreakPairing, OnePressReportedBothWaysIsOneBreak) {
  using Way = host::BreakPairing::Way;
  using std::chrono::milliseconds;
  const host::Clock::time_point t0{};
  host::BreakPairing pairing;
  EXPECT_TRUE(pairing.take(Way::signal, t0));
  EXPECT_FALSE(pairing.take(Way::key_event, t0 + milliseconds(5))) << "the key event of the same press";
  EXPECT_TRUE(pairing.take(Way::key_event, t0 + milliseconds(10))) << "the next press";
  EXPECT_FALSE(pairing.take(Way::signal, t0 + milliseconds(12)));
  // A console that reports only one way: every report is a press.
  EXPECT_TRUE(pairing.take(Way::signal, t0 + milliseconds(1000)));
  EXPECT_TRUE(pairing.take(Way::signal, t0 + milliseconds(1010)));
  EXPECT_TRUE(pairing.take(Way::signal, t0 + milliseconds(1020)));
  // The other way's report long after is a press of its own.
  EXPECT_TRUE(pairing.take(Way::key_event, t0 + milliseconds(2000)));
}

}  // namespace
