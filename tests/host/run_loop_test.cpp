// The run loop on a scripted platform: each happening a wait reports is acted on by the loop, in
// the order reported, and the ends from outside end the run with their status, the files closed.

#include "host/run_loop.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.hpp"
#include "console/failure.hpp"
#include "host/platform.hpp"
#include "tests/support/counting_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using console::Keystroke;
using host::Listen;
using host::Platform;
using host::WaitResult;
using Kind = WaitResult::Kind;

// What the loop asked of the platform and its surface, in order.
using Log = std::vector<std::string>;

// Escape written as ^[, so that a log reads as text.
std::string printable(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) text += byte == '\x1b' ? std::string("^[") : std::string(1, byte);
  return text;
}

class LoggingSurface final : public host::Surface {
 public:
  explicit LoggingSurface(Log& log) : log_(log) {}
  bool draw(const console::ConsoleState&) override {
    log_.push_back("draw");
    return !gone;
  }
  void forget_contents() override { log_.push_back("forget"); }
  void take_new_size() override { log_.push_back("new size"); }
  void set_synchronized(bool on) override { log_.push_back(on ? "synchronized" : "not synchronized"); }
  void set_terminal_traits(const host::TerminalTraits& traits) override {
    log_.push_back(std::string("traits: erase ") + (traits.erase_fills_with_background ? "fills" : "leaves") +
                   ", insert " + (traits.insert_fills_with_background ? "fills" : "leaves") + ", " +
                   (traits.truecolor ? "24-bit" : "16 colours"));
  }
  bool gone = false;

 private:
  Log& log_;
};

// Hands each scripted happening to the first wait that listens for it.
class ScriptedPlatform final : public Platform, public host::TerminalLink {
 public:
  ScriptedPlatform(KeyOrigin origin, std::vector<WaitResult> script)
      : origin_(origin), script_(script.begin(), script.end()) {}

  console::ConsoleFlags flags() const override { return {true, true}; }
  KeyOrigin key_origin() const override { return origin_; }
  host::Surface* surface() override { return &screen; }
  console::FileHost& files() override { return files_; }
  host::TerminalLink* terminal() override { return with_terminal ? this : nullptr; }

  WaitResult wait(std::optional<host::Clock::time_point> deadline, Listen listen) override {
    if (!script_.empty() && listens_for(listen, script_.front().kind)) {
      WaitResult next = std::move(script_.front());
      script_.pop_front();
      return next;
    }
    if (!deadline) {
      ADD_FAILURE() << "a wait for ever, with nothing left in the script";
      return WaitResult::end_of_run(99);
    }
    std::this_thread::sleep_until(*deadline);
    return WaitResult{};
  }

  bool send_to_terminal(std::string_view bytes) override {
    log.push_back("send " + std::string(bytes));
    return true;
  }
  bool use_keyboard_protocol() override {
    log.push_back("keyboard protocol");
    return true;
  }
  std::optional<host::TerminalFacts> terminal_facts() const override { return facts; }
  bool terminal_in_use() const override { return in_use; }
  bool give_cursor_back_with(std::string_view style, std::string_view colour) override {
    log.push_back("cursor back by " + printable(style) + " and " + printable(colour));
    return true;
  }
  bool use_bracketed_paste() override {
    log.push_back("bracketed paste");
    return true;
  }
  void give_back() override { log.push_back("give back"); }
  void stop_process() override { log.push_back("stop"); }
  bool take_over() override {
    log.push_back("take over");
    return true;
  }
  bool reassert() override {
    log.push_back("reassert");
    return true;
  }

  bool script_done() const { return script_.empty(); }
  // What happens after what the script holds.
  void then(WaitResult next) { script_.push_back(std::move(next)); }

  Log log;
  LoggingSurface screen{log};
  std::optional<host::TerminalFacts> facts;  // none: no terminal whose quirks are decided
  bool in_use = false;                       // a terminal to read the last answers from
  bool with_terminal = true;                 // false: a console's platform, which has none
  testing_support::CountingFiles files_;

 private:
  static bool listens_for(Listen listen, Kind kind) {
    const bool input = kind == Kind::terminal_bytes || kind == Kind::stream_bytes || kind == Kind::keys ||
                       kind == Kind::input_ended;
    switch (listen) {
      case Listen::input_and_events:
        return true;
      case Listen::events:
        return !input;
      case Listen::terminal_answers:
        return kind == Kind::terminal_bytes;
    }
    return false;
  }

  KeyOrigin origin_;
  std::deque<WaitResult> script_;
};

WaitResult key(char c) {
  return WaitResult::of_keys({Keystroke::character(static_cast<std::uint8_t>(c))});
}

struct EventCase {
  const char* name;
  WaitResult event;
  Log after_the_picture;  // what the loop does about the event, the first picture drawn
};

void PrintTo(const EventCase& c, std::ostream* os) {
  *os << c.name;
}

class RunLoopEvents : public testing::TestWithParam<EventCase> {};

TEST_P(RunLoopEvents, AreActedOnWhileAKeyIsAwaited) {
  ScriptedPlatform platform(Platform::KeyOrigin::whole_keys, {GetParam().event, key('a')});
  host::RunLoop loop(platform);
  loop.display().present(console::ConsoleState{});
  platform.log.clear();

  EXPECT_EQ(loop.wait_key(), Keystroke::character('a'));
  EXPECT_EQ(platform.log, GetParam().after_the_picture);
}

INSTANTIATE_TEST_SUITE_P(
    EachEvent, RunLoopEvents,
    testing::Values(EventCase{"resize", WaitResult::of(Kind::resized), {"new size", "forget", "draw"}},
                    EventCase{"stop_and_return",
                              WaitResult::of(Kind::suspend),
                              {"give back", "stop", "take over", "new size", "forget", "draw"}},
                    EventCase{"continued", WaitResult::of(Kind::continued), {"reassert", "forget", "draw"}},
                    EventCase{"nothing", WaitResult{}, {}}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

struct EndCase {
  const char* name;
  WaitResult end;
  int status;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class RunLoopEnds : public testing::TestWithParam<EndCase> {};

TEST_P(RunLoopEnds, EndTheRunWithTheirStatusAndTheFilesClosed) {
  testing_support::TempDir dir(true);
  ScriptedPlatform platform(Platform::KeyOrigin::whole_keys, {GetParam().end});
  host::RunLoop loop(platform);
  struct NoOutput final : console::StandardOutput {
    void write(std::string_view) override {}
  } out;
  console::Console con(console::HostPorts{loop.display(), loop, out, platform.files(), platform.flags()});

  const int status = con.run([](console::Console& c) {
    c.open_binary("zorbl.cfg", 1);
    c.read_key();
    ADD_FAILURE() << "the key wait came back";
  });

  EXPECT_EQ(status, GetParam().status);
  EXPECT_EQ(platform.files_.opens(), 1);
  EXPECT_EQ(platform.files_.open_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EachEnd, RunLoopEnds,
                         testing::Values(EndCase{"hang_up", WaitResult::end_of_run(129), 129},
                                         EndCase{"terminate", WaitResult::end_of_run(143), 143},
                                         EndCase{"lost_terminal", WaitResult::of(Kind::lost), 1}),
                         [](const testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(RunLoop, ASurfaceThatIsGoneEndsTheRunAsALostTerminal) {
  ScriptedPlatform platform(Platform::KeyOrigin::whole_keys, {});
  host::RunLoop loop(platform);
  platform.screen.gone = true;
  try {
    loop.display().present(console::ConsoleState{});
    FAIL() << "the picture was taken";
  } catch (const console::ProgramEnd& end) {
    EXPECT_EQ(end.exit_status, 1);
  }
}

TEST(RunLoop, TheTerminalsAnswersAreActedOnAndNeverKeys) {
  ScriptedPlatform platform(Platform::KeyOrigin::terminal,
                            {WaitResult::of_bytes(Kind::terminal_bytes, "\x1b[?0u\x1b[?2026;2$y"),
                             WaitResult::of_bytes(Kind::terminal_bytes, "\x1b[?62;22cx")});
  host::RunLoop loop(platform);

  EXPECT_EQ(loop.wait_key(), Keystroke::character('x'));
  EXPECT_EQ(platform.log, (Log{"send " + std::string(host::TerminalProbe::questions), "keyboard protocol",
                               "synchronized"}));
  // Every answer came: the end does not wait for more.
  platform.log.clear();
  loop.give_back();
  EXPECT_EQ(platform.log, Log{"give back"});
}

host::TerminalFacts facts_of(std::string term, bool bce) {
  host::TerminalFacts facts;
  facts.term = std::move(term);
  facts.description = host::TerminalFacts::Description{bce, false};
  return facts;
}

// From TERM and its entry before anything is drawn, then from the answers as they come: an answer
// that changes what the terminal is known to do has the picture drawn again by it at once.
TEST(RunLoop, DrawsByWhatTheTerminalIsKnownToDoAndRepaintsWhenAnAnswerChangesIt) {
  ScriptedPlatform platform(Platform::KeyOrigin::terminal,
                            {WaitResult::of_bytes(Kind::terminal_bytes, "\x1b[>41;379;0c"),
                             WaitResult::of_bytes(Kind::terminal_bytes, "\x1bP1$r0;48:2::1:2:3m\x1b\\"),
                             WaitResult::of_bytes(Kind::terminal_bytes, "\x1b[?64;1cx")});
  platform.facts = facts_of("xterm", true);
  host::RunLoop loop(platform);
  EXPECT_EQ(platform.log,
            (Log{"cursor back by ^[[0 q and ^[]112^[\\", "traits: erase fills, insert fills, 16 colours",
                 "send " + host::TerminalProbe::questions_for(true)}));
  loop.display().present(console::ConsoleState{});
  platform.log.clear();

  // The answers that are strings or secondary attributes come as keys that are not delivered too.
  std::optional<Keystroke> typed;
  do {
    typed = loop.wait_key();
  } while (typed && typed->kind == Keystroke::Kind::not_delivered);
  EXPECT_EQ(typed, Keystroke::character('x'));
  // The secondary attributes say xterm, whose CSI 0 q is no reset: its cursor's style is left
  // alone, and nothing is drawn again for it. The colour given back repaints.
  EXPECT_EQ(platform.log,
            (Log{"cursor back by  and ^[]112^[\\", "traits: erase fills, insert fills, 16 colours",
                 "traits: erase fills, insert fills, 24-bit", "forget", "draw"}));
}

// The cursor is asked of once, just before the first picture that shows it (which sets its style
// and colour), after the start's answers have ended theirs; what it answers then gives it back.
TEST(RunLoop, AsksOfTheCursorJustBeforeTheFirstPictureThatShowsIt) {
  ScriptedPlatform platform(Platform::KeyOrigin::terminal,
                            {WaitResult::of_bytes(Kind::terminal_bytes, "\x1b[?64cx")});
  platform.facts = facts_of("xterm", true);
  host::RunLoop loop(platform);
  EXPECT_EQ(platform.log.back(), "send " + host::TerminalProbe::questions_for(true));
  console::ConsoleState state;
  loop.display().present(state);
  EXPECT_EQ(loop.wait_key(), Keystroke::character('x'));
  platform.log.clear();

  state.cursor_visible = true;
  loop.display().present(state);
  EXPECT_EQ(platform.log, (Log{"send " + std::string(host::TerminalProbe::cursor_round), "draw"}));
  platform.log.clear();
  state.cursor_row = 2;
  loop.display().present(state);
  EXPECT_EQ(platform.log, Log{"draw"}) << "asked once";
  platform.log.clear();
  platform.then(WaitResult::of_bytes(Kind::terminal_bytes, "\x1bP1$r2 q\x1b\\\x1b[?64cy"));

  std::optional<Keystroke> typed;
  do {
    typed = loop.wait_key();
  } while (typed && typed->kind == Keystroke::Kind::not_delivered);
  EXPECT_EQ(typed, Keystroke::character('y'));
  EXPECT_EQ(platform.log,
            (Log{"cursor back by ^[[2 q and ^[]112^[\\", "traits: erase fills, insert fills, 16 colours"}))
      << "the style as it answered";
}

// Where the terminal is asked nothing (its keys come from elsewhere), its cursor is not asked of
// either.
TEST(RunLoop, AsksNothingOfTheCursorWhereTheTerminalIsAskedNothing) {
  ScriptedPlatform platform(Platform::KeyOrigin::stream, {});
  platform.facts = facts_of("xterm", true);
  host::RunLoop loop(platform);
  platform.log.clear();
  console::ConsoleState state;
  state.cursor_visible = true;
  loop.display().present(state);
  EXPECT_EQ(platform.log, Log{"draw"});
}

// The cursor's style and colour as the terminal answered are what gives it back, from the moment
// they come.
TEST(RunLoop, TheCursorIsGivenBackAsTheTerminalAnswered) {
  ScriptedPlatform platform(
      Platform::KeyOrigin::terminal,
      {WaitResult::of_bytes(Kind::terminal_bytes,
                            "\x1bP1$r2 q\x1b\\\x1b]12;rgb:0000/8080/ffff\a\x1b[?64cx")});
  platform.facts = facts_of("xterm", true);
  host::RunLoop loop(platform);
  loop.display().present(console::ConsoleState{});
  platform.log.clear();
  std::optional<Keystroke> typed;
  do {
    typed = loop.wait_key();
  } while (typed && typed->kind == Keystroke::Kind::not_delivered);
  EXPECT_EQ(typed, Keystroke::character('x'));
  EXPECT_EQ(platform.log,
            (Log{"cursor back by ^[[2 q and ^[]112^[\\", "traits: erase fills, insert fills, 16 colours",
                 "cursor back by ^[[2 q and ^[]12;rgb:0000/8080/ffff^[\\",
                 "traits: erase fills, insert fills, 16 colours"}))
      << "the colour answered is given back ended with ST, and nothing is drawn again for either";
}

// The answers read at the end draw nothing, but what they say of the cursor is what gives it back.
TEST(RunLoop, TheCursorAsAnsweredAtTheEndIsGivenBack) {
  ScriptedPlatform platform(
      Platform::KeyOrigin::terminal,
      {WaitResult::of_bytes(Kind::terminal_bytes,
                            "\x1bP1$r2 q\x1b\\\x1b]12;rgb:0000/8080/ffff\x1b\\\x1b[?64c")});
  platform.facts = facts_of("xterm", true);
  platform.in_use = true;
  host::RunLoop loop(platform);
  loop.display().present(console::ConsoleState{});
  platform.log.clear();
  loop.give_back();
  EXPECT_EQ(platform.log, (Log{"cursor back by ^[[2 q and ^[]112^[\\",
                               "cursor back by ^[[2 q and ^[]12;rgb:0000/8080/ffff^[\\", "give back"}));
  EXPECT_TRUE(platform.script_done());
}

// The Linux console is asked nothing (it shows CSI ? 2026 $ p as text and takes the identity
// questions for its own), its cursor keeps its colour, and its shape is given back by its own
// sequence.
TEST(RunLoop, AsksTheLinuxConsoleNothingNorSetsItsCursorsColour) {
  ScriptedPlatform platform(Platform::KeyOrigin::terminal, {});
  platform.facts = facts_of("linux", true);
  host::RunLoop loop(platform);
  EXPECT_EQ(platform.log,
            (Log{"cursor back by ^[[?0c and ", "traits: erase fills, insert fills, 16 colours"}));
  platform.log.clear();
  loop.give_back();
  EXPECT_EQ(platform.log, Log{"give back"}) << "no answer is awaited";
}

TEST(RunLoop, AnswersReadAtTheEndDrawNothing) {
  ScriptedPlatform platform(
      Platform::KeyOrigin::terminal,
      {WaitResult::of_bytes(Kind::terminal_bytes, "\x1bP1$r48:2:1:2:3m\x1b\\\x1b[?62c")});
  platform.facts = facts_of("screen", false);
  platform.in_use = true;
  host::RunLoop loop(platform);
  loop.display().present(console::ConsoleState{});
  platform.log.clear();
  loop.give_back();
  EXPECT_EQ(platform.log, Log{"give back"}) << "the colour came, and nothing was drawn by it";
  // What gives the cursor back was told before the end, and the answer did not change it.
  EXPECT_TRUE(platform.script_done());
}

TEST(RunLoop, RedirectedInputIsItsBytesUntilItEnds) {
  ScriptedPlatform platform(Platform::KeyOrigin::stream, {WaitResult::of_bytes(Kind::stream_bytes, "a\x1b"),
                                                          WaitResult::of(Kind::input_ended)});
  host::RunLoop loop(platform);
  EXPECT_TRUE(platform.log.empty()) << "a stream is asked nothing";

  EXPECT_EQ(loop.wait_key(), Keystroke::character('a'));
  // A script's keys are never thrown away, and a pause does not hold it up.
  loop.discard_waiting();
  loop.pause(std::chrono::hours{1});
  EXPECT_EQ(loop.wait_key(), Keystroke::character(0x1b));
  EXPECT_EQ(loop.wait_key(), std::nullopt);
  EXPECT_EQ(loop.wait_key(), std::nullopt);
  EXPECT_TRUE(platform.script_done());
}

TEST(RunLoop, AResizeDuringTheWaitForTheNextFrameHasThatFrameDrawnWholeAndNotTheLastOneBeforeIt) {
  // The first frame is not held up (no frame came before it); the resize comes during the wait
  // for the second.
  ScriptedPlatform platform(Platform::KeyOrigin::whole_keys, {WaitResult{}, WaitResult::of(Kind::resized)});
  host::RunLoop loop(platform);
  console::ConsoleState frame{};
  loop.display().present_frame(frame);
  frame.cell(1, 1).character = '*';
  loop.display().present_frame(frame);
  EXPECT_EQ(platform.log, (Log{"draw", "new size", "forget", "draw"}));
}

TEST(RunLoop, APictureTheSurfaceShowsAlreadyIsNotDrawnAgainUntilTheSurfaceForgetsIt) {
  ScriptedPlatform platform(Platform::KeyOrigin::whole_keys,
                            {WaitResult{}, WaitResult::of(Kind::resized), key('a')});
  host::RunLoop loop(platform);
  console::ConsoleState picture{};
  loop.display().present(picture);
  loop.display().present_frame(picture);
  loop.display().present(picture);
  EXPECT_EQ(platform.log, Log{"draw"}) << "the same picture three times";
  EXPECT_EQ(loop.wait_key(), Keystroke::character('a'));
  loop.display().present(picture);
  EXPECT_EQ(platform.log, (Log{"draw", "new size", "forget", "draw"})) << "a resize draws it again, once";
  picture.cell(25, 80).attribute = 0x70;
  loop.display().present(picture);
  EXPECT_EQ(platform.log.size(), 5U) << "a changed picture is drawn";
}

// A platform without a terminal (a Windows console, a page) is stopped and continued as the
// others, without the terminal's part.
TEST(RunLoop, APlatformWithoutATerminalIsRepaintedAfterAStopAndAContinue) {
  ScriptedPlatform platform(Platform::KeyOrigin::whole_keys,
                            {WaitResult::of(Kind::suspend), WaitResult::of(Kind::continued), key('a')});
  platform.with_terminal = false;
  host::RunLoop loop(platform);
  loop.display().present(console::ConsoleState{});
  platform.log.clear();
  EXPECT_EQ(loop.wait_key(), Keystroke::character('a'));
  EXPECT_EQ(platform.log, (Log{"give back", "new size", "forget", "draw", "forget", "draw"}));
}

}  // namespace
