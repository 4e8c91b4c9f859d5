// read_key and poll_key: keystrokes as texts, dropped keys, and the end of redirected input.

#include "console/keyboard.hpp"

#include <gtest/gtest.h>

#include "console/failure.hpp"
#include "tests/support/memory_host.hpp"

namespace {

using console::Keystroke;
using console::Text;

// The keyboard is declared last because it is built from the members above it. Tests change state
// and flags after that and expect the keyboard to see the change.
struct Fixture {
  testing_support::MemoryDisplay display;
  testing_support::ScriptedKeys keys;
  console::ConsoleState state;
  console::ConsoleFlags flags{true, true};
  console::Keyboard keyboard{keys, display, state, flags};
};

TEST(ReadKey, GivesOneCharacterForEveryDeliveredKey) {
  struct Case {
    Keystroke key;
    Text expected;
  };
  // An extended key gives a lone NUL: its scan code is not passed on, so 72 and 59 read alike
  // here.
  const Case cases[] = {
      {Keystroke::character(13), Text(1, '\r')},     {Keystroke::character(27), Text(1, '\x1b')},
      {Keystroke::character(3), Text(1, '\x03')},    {Keystroke::character('a'), "a"},
      {Keystroke::character(0xFF), Text(1, '\xff')}, {Keystroke::ctrl_break(), Text(1, '\0')},
      {Keystroke::extended(72), Text(1, '\0')},      {Keystroke::extended(59), Text(1, '\0')},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.keys.press(c.key);
    EXPECT_EQ(f.keyboard.read_key(), c.expected);
  }
}

TEST(ReadKey, ExtendedKeyLeavesNothingBehindAndDroppedKeysAreSkipped) {
  Fixture f;
  f.keys.press(Keystroke::extended(72));
  f.keys.press(Keystroke::not_delivered());
  f.keys.press(Keystroke::character('x'));
  // Were the scan code 72 kept for the next call, that call would give "H" instead of "x".
  EXPECT_EQ(f.keyboard.read_key(), Text(1, '\0'));
  EXPECT_EQ(f.keyboard.read_key(), "x");
}

// A character without a code page 437 form is no key of the menu: dropped as a key not delivered.
TEST(ReadKey, ACharacterWithoutAFormIsSkipped) {
  Fixture f;
  f.keys.press(Keystroke::without_form());
  f.keys.press(Keystroke::character('x'));
  EXPECT_EQ(f.keyboard.read_key(), "x");
}

TEST(ReadKey, PresentsThePictureBeforeWaiting) {
  Fixture f;
  // The cell is set without any drawing call, so it can reach the display only if read_key
  // presents the state itself.
  f.state.cells[0][0].character = 'Q';
  f.keys.type("a");
  f.keyboard.read_key();
  EXPECT_EQ(f.display.pictures, 1);
  EXPECT_EQ(f.display.last.cells[0][0].character, 'Q');
}

TEST(ReadKey, EndOfInputEndsTheRun) {
  Fixture f;
  EXPECT_THROW(f.keyboard.read_key(), console::InputEnded);
}

TEST(PollKey, GivesEmptyOneOrTwoCharacters) {
  struct Case {
    std::vector<Keystroke> queue;
    std::vector<Text> polls;
  };
  // An extended key gives NUL and its scan code in one text. A dropped key uses up a poll, which
  // gives "", while Ctrl-Break is passed over within the same poll: with "x" behind it, the first
  // poll gives "x". 133 needs the cast because braces refuse a narrowing to a signed char.
  const Case cases[] = {
      {{}, {""}},
      {{Keystroke::extended(59)}, {Text{'\0', 59}, ""}},
      {{Keystroke::extended(72)}, {Text{'\0', 72}}},
      {{Keystroke::extended(71)}, {Text{'\0', 71}}},
      {{Keystroke::extended(133)}, {Text{'\0', static_cast<char>(133)}}},
      {{Keystroke::character('a')}, {"a", ""}},
      {{Keystroke::ctrl_break()}, {""}},
      {{Keystroke::ctrl_break(), Keystroke::character('x')}, {"x"}},
      {{Keystroke::not_delivered(), Keystroke::character('x')}, {"", "x"}},
      {{Keystroke::without_form(), Keystroke::character('x')}, {"", "x"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (Keystroke key : c.queue) f.keys.press(key);
    for (const Text& expected : c.polls) EXPECT_EQ(f.keyboard.poll_key(), expected);
  }
}

TEST(PollKey, RedirectedInputWaitsForItsNextByteAndEnds) {
  Fixture f;
  // With console input an empty queue polls as ""; redirected input throws InputEnded instead.
  f.flags.input_is_console = false;
  f.keys.type("\x1bq");
  EXPECT_EQ(f.keyboard.poll_key(), "\x1b");
  EXPECT_EQ(f.keyboard.poll_key(), "q");
  EXPECT_THROW(f.keyboard.poll_key(), console::InputEnded);
}

}  // namespace
