// The number prompt on the in-memory host, as scripts: keys in, the number and the screen out.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/console.hpp"
#include "console/error_numbers.hpp"
#include "tests/support/memory_host.hpp"

namespace {

using console::ConsoleState;
using console::CursorShape;
using console::Keystroke;
using testing_support::MemoryRun;
using testing_support::row_trimmed;
namespace scan = console::scan;

constexpr Keystroke ch(int code) {
  return Keystroke::character(static_cast<std::uint8_t>(code));
}
constexpr Keystroke ext(std::uint8_t code) {
  return Keystroke::extended(code);
}

// Character codes and scan codes are separate number spaces, so the same number is a different key
// in each: ch(120) is a typed "x", ext(120) is Alt with a digit. Ctrl-C is a character, while
// Ctrl-Break has a kind of its own.
const Keystroke Enter = ch(13);
const Keystroke Backspace = ch(8);
const Keystroke Escape = ch(27);
const Keystroke Tab = ch(9);
const Keystroke CtrlC = ch(3);
const Keystroke CtrlEnter = ch(10);
const Keystroke CtrlBreak = Keystroke::ctrl_break();
const Keystroke Left = ext(scan::left);
const Keystroke Right = ext(scan::right);
const Keystroke Home = ext(scan::home);
const Keystroke End = ext(scan::end);
const Keystroke Ins = ext(scan::insert);
const Keystroke Del = ext(scan::del);
const Keystroke CtrlLeft = ext(scan::ctrl_left);
const Keystroke CtrlRight = ext(scan::ctrl_right);
const Keystroke CtrlEnd = ext(scan::ctrl_end);
const Keystroke Up = ext(scan::up);
const Keystroke PgDn = ext(scan::page_down);

using KeyList = std::vector<Keystroke>;

// Texts stand for their characters, typed; everything else is one keystroke.
KeyList keys(std::initializer_list<std::variant<std::string_view, Keystroke>> pieces) {
  // Control codes inside a text become keystrokes too: "\r" acts as Enter and "\n" as Ctrl-Enter.
  // An empty text adds no key, which lets a case stand for no typing at all.
  KeyList list;
  for (const auto& piece : pieces) {
    if (const auto* text = std::get_if<std::string_view>(&piece)) {
      // The cast keeps bytes above 127 positive where char is signed: '\x82' arrives as 130.
      for (char c : *text) list.push_back(ch(static_cast<std::uint8_t>(c)));
    } else {
      list.push_back(std::get<Keystroke>(piece));
    }
  }
  return list;
}

struct Script {
  KeyList keys;
  // Typed ahead: every key waits in the queue from the start. Otherwise each key is typed after
  // the program has handled the one before, as a person types.
  bool typed_ahead = false;
  std::string prompt = "N=";
  int row = 1;
  int column = 1;
  console::ConsoleFlags flags{};
};

struct Outcome {
  // Stays empty when a break or the end of input ends the run inside the prompt, so tests use it
  // to tell a finished line from an ended run.
  std::optional<float> value;  // what prompt_number returned, if it did
  ConsoleState after;          // the screen when it returned, or at the end of the run
  int status = -1;
  std::string out;  // standard output: the beeps and the report
  std::vector<ConsoleState> pictures;

  // Each beep is one BEL character in the output, so the count also catches a key that beeps
  // twice.
  long beeps() const { return std::count(out.begin(), out.end(), '\a'); }
  std::string row(int r) const { return row_trimmed(after, r); }
  // The last picture shown while a key was awaited.
  const ConsoleState& last_wait() const {
    // Searches from the newest picture back. A visible cursor in a shape other than user marks a
    // wait of the line editor; pictures shown between waits or after the prompt fail this test.
    // The run must have waited for at least one key.
    const auto it = std::find_if(pictures.rbegin(), pictures.rend(), [](const ConsoleState& s) {
      return s.cursor_visible && s.cursor_shape != CursorShape::user;
    });
    return *it;
  }
};

// Runs one prompt_number on a cleared screen with the prompt at (row, column).
Outcome run_prompt(const Script& script) {
  MemoryRun host;
  host.flags = script.flags;
  host.display.keep_pictures = true;
  for (Keystroke key : script.keys) {
    // The pause stands before the key, the first one included, so the program finds the queue
    // empty and has to wait. That gives one waiting picture per key and keeps keys from being
    // taken together as a run.
    if (!script.typed_ahead) host.keys.pause_typing();
    host.keys.press(key);
  }
  Outcome outcome;
  console::Console con(host.ports());
  // run returns only a status, so the number and the screen leave through the captured outcome.
  // Both assignments are skipped when prompt_number does not return, as in scripts without a final
  // Enter, which end when their keys run out.
  outcome.status = con.run([&](console::Console& c) {
    c.clear_screen();
    c.move_cursor(script.row, script.column);
    outcome.value = c.prompt_number(script.prompt);
    outcome.after = c.state();
  });
  // Without a number the state was never copied, so the last picture shown stands in for it. The
  // break tests read their rows from here.
  if (!outcome.value) outcome.after = host.display.last;
  outcome.out = host.out.text;
  outcome.pictures = std::move(host.display.shown);
  return outcome;
}

Outcome run_keys(KeyList list, bool typed_ahead = false) {
  Script script;
  script.keys = std::move(list);
  script.typed_ahead = typed_ahead;
  return run_prompt(script);
}

struct EditCase {
  const char* name;
  KeyList keys;
  float value;
  std::string row1;  // the prompt and the typed line
};

// Every case gives the same line whether it is typed by hand or typed ahead in one go.
TEST(NumberInput, KeyTable) {
  // Values and rows are checked together because blanks inside a number do not count. In
  // "Ctrl-Left twice" the cursor goes from the end of "1 23 45" to index 5 and then to 2, the
  // inserted 9 makes "1 923 45", and the value is 192345. Tab fills up to the next multiple of 8:
  // from index 1 it types 7 blanks, from index 8 a full 8.
  const EditCase cases[] = {
      {"digits and Enter", keys({"3", Enter}), 3, "N=3"},
      {"empty line", keys({Enter}), 0, "N="},
      {"Home then Backspace takes the byte under the cursor", keys({"123", Home, Backspace, Enter}), 23,
       "N=23"},
      {"Backspace takes the byte left of the cursor", keys({"123", Left, Backspace, Enter}), 13, "N=13"},
      {"Backspace on an empty line", keys({Backspace, "4", Enter}), 4, "N=4"},
      {"Ins puts a character in", keys({"12", Left, Left, Ins, "9", Enter}), 912, "N=912"},
      {"without Ins a character replaces", keys({"12", Left, Left, "9", Enter}), 92, "N=92"},
      {"Right at the end types a blank", keys({"5", Right, Right, "7", Enter}), 57, "N=5  7"},
      {"Right moves over a byte", keys({"12", Home, Right, "9", Enter}), 19, "N=19"},
      {"Escape deletes the line", keys({"12", Escape, "3", Enter}), 3, "N=3"},
      {"Del takes the byte under the cursor", keys({"123", Home, Del, Enter}), 23, "N=23"},
      {"Del at the end does nothing", keys({"12", Del, Enter}), 12, "N=12"},
      {"Left at the start does nothing", keys({Left, "5", Enter}), 5, "N=5"},
      {"End goes behind the last byte", keys({"123", Home, End, "4", Enter}), 1234, "N=1234"},
      {"Ctrl-End deletes to the end", keys({"1234", Left, Left, CtrlEnd, Enter}), 12, "N=12"},
      {"Ctrl-Left twice", keys({"1 23 45", CtrlLeft, CtrlLeft, Ins, "9", Enter}), 192345, "N=1 923 45"},
      {"Ctrl-Left over blanks", keys({"12  ", CtrlLeft, "7", Enter}), 72, "N=72"},
      {"Ctrl-Left at the start", keys({"  12", CtrlLeft, CtrlLeft, "5", Enter}), 512, "N=5 12"},
      {"Ctrl-Right to the next word", keys({"12 34", Home, CtrlRight, Ins, "9", Enter}), 12934, "N=12 934"},
      {"Ctrl-Right skips blanks", keys({"1  5", Home, CtrlRight, "7", Enter}), 17, "N=1  7"},
      {"Ctrl-Right at the last word goes to the end", keys({"12 34", Home, CtrlRight, CtrlRight, "5", Enter}),
       12345, "N=12 345"},
      {"Tab to column 8 in overwrite mode", keys({"1", Tab, "2", Enter}), 12, "N=1       2"},
      {"Tab from a multiple of 8 types 8 blanks", keys({"12345678", Tab, "9", Enter}), 123456789.0f,
       "N=12345678        9"},
      {"Tab replaces in overwrite mode", keys({"123456789", Home, Tab, Enter}), 9, "N=        9"},
      {"Tab inserts in insert mode", keys({"12", Home, Ins, Tab, Enter}), 12, "N=        12"},
      {"Ctrl-Enter does nothing", keys({"1", CtrlEnter, "2", Enter}), 12, "N=12"},
      {"F1 does nothing", keys({"1", ext(scan::f1), "2", Enter}), 12, "N=12"},
      {"a dropped key leaves no trace", keys({"1", Keystroke::not_delivered(28), ext(1), "2", Enter}), 12,
       "N=12"},
      {"Enter counts the whole line from anywhere", keys({"123", Home, Enter}), 123, "N=123"},
  };
  for (const EditCase& c : cases) {
    // Waiting characters are taken in runs, typed ones singly, so the two passes reach the line by
    // different ways and must still agree.
    for (bool typed_ahead : {false, true}) {
      const Outcome outcome = run_keys(c.keys, typed_ahead);
      ASSERT_TRUE(outcome.value) << c.name;
      EXPECT_EQ(*outcome.value, c.value) << c.name << (typed_ahead ? " (typed ahead)" : "");
      EXPECT_EQ(outcome.row(1), c.row1) << c.name << (typed_ahead ? " (typed ahead)" : "");
      EXPECT_EQ(outcome.beeps(), 0) << c.name;
      // Each line here fits in row 1, so Enter must leave the print position at the start of row
      // 2, wherever the cursor stood in the line.
      EXPECT_EQ(outcome.after.row, 2) << c.name;
      EXPECT_EQ(outcome.after.column, 1) << c.name;
    }
  }
}

// Each control key does what its key does: "12 345" with the cursor on the "4" and the insert mode
// on, then the key, then "9".
TEST(NumberInput, ControlKeysAreTwinsOfTheirKeys) {
  struct Twin {
    Keystroke key;
    Keystroke control;
    std::string row1;
  };
  // The 9 shows both where the key put the cursor and whether it switched the insert mode off.
  // Left moves from the "4" to the "3" and the 9 replaces it, giving "12 945"; with the mode still
  // on it would be "12 9345". Ins leaves the cursor on the "4" and only ends the mode, giving "12
  // 395".
  const Twin twins[] = {
      {Left, ch(29), "N=12 945"},  {Right, ch(28), "N=12 349"},   {Home, ch(11), "N=92 345"},
      {End, ch(14), "N=12 3459"},  {CtrlLeft, ch(2), "N=12 945"}, {CtrlRight, ch(6), "N=12 3459"},
      {CtrlEnd, ch(5), "N=12 39"}, {Escape, ch(21), "N=9"},       {Ins, ch(18), "N=12 395"},
  };
  for (const Twin& twin : twins) {
    for (Keystroke used : {twin.key, twin.control}) {
      const Outcome outcome = run_keys(keys({"12 345", Left, Left, Ins, used, "9", Enter}));
      ASSERT_TRUE(outcome.value);
      EXPECT_EQ(outcome.row(1), twin.row1) << "key " << int(used.kind) << "/" << int(used.code);
      EXPECT_EQ(outcome.beeps(), 0);
    }
  }
}

// Where Ctrl-Left and Ctrl-Right put the cursor: words are runs of ASCII letters and digits.
TEST(NumberInput, WordMoves) {
  struct Case {
    KeyList keys;
    int cursor;  // index into the line
  };
  // From inside a word Ctrl-Left goes to the start of that word, as in "abc def" after one Left:
  // index 6 becomes 4. Without a further word Ctrl-Right goes behind the last byte. The text with
  // \x82 is split in two literals because the hex escape would otherwise take in the digit 2
  // behind it.
  const Case cases[] = {
      {keys({"ab12 cd", CtrlLeft}), 5},
      {keys({"ab12 cd", CtrlLeft, CtrlLeft}), 0},
      {keys({"ab12 cd", CtrlLeft, CtrlLeft, CtrlLeft}), 0},
      {keys({"12..34", CtrlLeft}), 4},
      {keys({"12..34", CtrlLeft, CtrlLeft}), 0},
      {keys({"12 ", CtrlLeft}), 0},
      {keys({"1\x82"
             "2",
             CtrlLeft}),
       2},  // a code page 437 letter separates words
      {keys({"abc def", Left, CtrlLeft}), 4},
      {keys({"  12", Home, CtrlRight}), 2},
      {keys({"12 34", Home, CtrlRight}), 3},
      {keys({"12 34", Home, CtrlRight, CtrlRight}), 5},
      {keys({"1..5", Home, CtrlRight}), 3},
      {keys({"abc def", Home, Right, CtrlRight}), 4},
      {keys({"ab", CtrlRight}), 2},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run_keys(c.keys);
    // "N=" takes columns 1 and 2, so index 0 of the line shows in column 3. The scripts have no
    // Enter, which makes the last wait the one right after the key under test.
    EXPECT_EQ(outcome.last_wait().cursor_column, 3 + c.cursor) << ::testing::PrintToString(c.cursor);
  }
}

TEST(NumberInput, BeepingKeysChangeNothing) {
  const Keystroke beeping[] = {
      Up,
      PgDn,
      ext(scan::down),
      ext(scan::page_up),
      ext(scan::ctrl_home),
      ext(scan::ctrl_page_up),
      ext(scan::ctrl_page_down),
      ext(scan::shift_tab),
      ext(scan::ctrl_2),
      ext(scan::ctrl_print_screen),
      ext(16),
      ext(25),
      ext(30),
      ext(38),
      ext(44),
      ext(50),  // Alt with letters
      ext(120),
      ext(131),  // Alt with digits, "-" and "="
      ext(scan::shift_f1),
      ext(93),
      ext(scan::ctrl_f1),
      ext(103),
      ext(scan::alt_f1),
      ext(113),
      ext(scan::shift_f11),
      ext(136),
      ext(scan::ctrl_f11),
      ext(138),
      ext(scan::alt_f11),
      ext(scan::alt_f12),
      ch(7),
      ch(12),
      ch(30),
      ch(31),  // Ctrl-G, Ctrl-L, Ctrl-6, Ctrl-minus
      // A character without a code page 437 form (a pasted U+2212 minus): heard, not lost silently.
      Keystroke::without_form(),
  };
  for (Keystroke key : beeping) {
    for (bool insert : {false, true}) {
      // Left comes before Ins because Left switches the insert mode off. The cursor then stands on
      // the "2" in both modes.
      KeyList list = keys({"12", Left});
      if (insert) list.push_back(Ins);
      list.push_back(key);
      const Outcome before_enter = run_keys(list);
      EXPECT_EQ(before_enter.beeps(), 1) << "scan or code " << int(key.code);
      // The insert mode stays as it was.
      EXPECT_EQ(before_enter.last_wait().cursor_shape,
                insert ? CursorShape::half_block : CursorShape::underline)
          << int(key.code);
      // The same list is run again with a "3" and Enter behind it, to show that the beeping key
      // left line and cursor alone: the 3 replaces the "2" and gives 13, or goes in before it and
      // gives 132.
      list.insert(list.end(), {ch('3'), Enter});
      const Outcome outcome = run_keys(list);
      ASSERT_TRUE(outcome.value);
      EXPECT_EQ(*outcome.value, insert ? 132 : 13) << int(key.code);
    }
  }
}

TEST(NumberInput, KeysThatDoNothingDoNotBeep) {
  // These keys are ignored in silence, unlike the beeping ones, so silence here must not be taken
  // to mean that a key was typed: the value has to stay 12.
  for (Keystroke key : {ext(scan::f1), ext(scan::f10), ext(scan::f11), ext(scan::f12), ch(20), CtrlEnter,
                        Keystroke::not_delivered()}) {
    const Outcome outcome = run_keys(keys({"12", key, Enter}));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(*outcome.value, 12);
    EXPECT_EQ(outcome.beeps(), 0) << int(key.code);
  }
}

// The insert mode, switched on with Ins at the second byte of "123", after one more key.
TEST(NumberInput, WhichKeysSwitchTheInsertModeOff) {
  struct Case {
    Keystroke key;
    bool stays_on;
  };
  // Ins is pressed after Home and Right, since either would switch the mode off again. Ctrl-Enter
  // changes nothing in the line and yet ends the mode, while a refused key such as Up leaves it
  // on. Keys that edit at the cursor, such as Backspace, Del and Tab, keep it too.
  const Case cases[] = {
      {CtrlEnter, false}, {Left, false},      {Right, false},   {Home, false},   {End, false},
      {CtrlLeft, false},  {CtrlRight, false}, {CtrlEnd, false}, {Escape, false}, {ch(29), false},
      {Backspace, true},  {Del, true},        {Tab, true},      {ch('7'), true}, {Up, true},
      {ch(1), true},      {Ins, false},  // Ins switches it back
  };
  for (const Case& c : cases) {
    const Outcome outcome = run_keys(keys({"123", Home, Right, Ins, c.key}));
    EXPECT_EQ(outcome.last_wait().cursor_shape, c.stays_on ? CursorShape::half_block : CursorShape::underline)
        << "key " << int(c.key.kind) << "/" << int(c.key.code);
  }
}

// Control characters that the table does not claim are typed and shown as their glyphs.
TEST(NumberInput, TypedControlCharactersStandInTheLine) {
  for (int code : {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26, 127, 128, 255}) {
    Script script;
    // The first line is refused because of the control character, so a second line "0" has to end
    // the prompt. The value 0 therefore shows that the code was not skipped: a line of just "1"
    // would have given 1.
    script.keys = keys({"1", ch(code), Enter, "0", Enter});
    const Outcome outcome = run_prompt(script);
    ASSERT_TRUE(outcome.value) << code;
    EXPECT_EQ(*outcome.value, 0) << "the line 1 and code " << code << " is refused";
    // Column 4 is the place behind "N=" and the "1". The cell must hold the code itself, not a
    // blank or a substitute.
    EXPECT_EQ(outcome.after.cell(1, 4).character, code);
    EXPECT_EQ(outcome.row(3), "Redo from start") << code;
  }
}

TEST(NumberInput, TheCursorShowsOnlyWhileAKeyIsAwaited) {
  const Outcome outcome = run_keys(keys({"12", Left, Ins, "3", Enter}));
  // One picture per wait: for "1", "2", Left, Ins, "3" and Enter.
  std::vector<const ConsoleState*> waits;
  for (const ConsoleState& s : outcome.pictures) {
    if (s.cursor_visible && s.cursor_shape != CursorShape::user) waits.push_back(&s);
  }
  ASSERT_EQ(waits.size(), 6u);
  // Traced by key: the empty line waits in column 3, "1" and "2" move the cursor to 4 and 5, and
  // Left takes it back to 4. Ins changes just the shape, and the inserted "3" moves the cursor to
  // 5 in "132".
  const std::pair<int, CursorShape> expected[] = {
      {3, CursorShape::underline}, {4, CursorShape::underline},  {5, CursorShape::underline},
      {4, CursorShape::underline}, {4, CursorShape::half_block}, {5, CursorShape::half_block},
  };
  for (std::size_t i = 0; i < waits.size(); ++i) {
    EXPECT_EQ(waits[i]->cursor_row, 1) << i;
    EXPECT_EQ(waits[i]->cursor_column, expected[i].first) << i;
    EXPECT_EQ(waits[i]->cursor_shape, expected[i].second) << i;
  }
  EXPECT_FALSE(outcome.after.cursor_visible) << "hidden after Enter";
  EXPECT_EQ(outcome.row(1), "N=132");
}

// A line of zeros has the value 0 at any length, so the limit can be tested without an overflow or
// a refusal getting in the way.
std::string zeros(std::size_t count) {
  return std::string(count, '0');
}

// 255 bytes and no more: a run that would pass the limit is refused whole, with one beep.
TEST(NumberInput, TheLineHoldsAtMost255Bytes) {
  struct Case {
    const char* name;
    std::size_t by_hand;      // zeros typed one by one
    std::size_t typed_ahead;  // zeros typed behind them in one go, all waiting at once
    KeyList then;             // keys typed by hand after them
    std::string line;         // the line in the end
    long beeps;
  };
  // Waiting characters are taken at most 16 at a time, and each run is accepted or refused by
  // itself. 239 + 16 = 255 just fits, and the 17th is one too many. From 240 the run of 16 would
  // make 256 and is refused with one beep, after which the 17th fits as byte 241. With 256 ahead,
  // 15 runs give 240 and the last is refused.
  const Case cases[] = {
      {"256 by hand: the last one beeps", 256, 0, {}, zeros(255), 1},
      {"255 by hand", 255, 0, {}, zeros(255), 0},
      {"a run of 10 that would pass is refused whole", 250, 10, {}, zeros(250), 1},
      {"17 ahead: 16 fit, then the 17th alone is refused", 239, 17, {}, zeros(255), 1},
      {"17 ahead: 16 are refused, then the 17th alone fits", 240, 17, {}, zeros(241), 1},
      {"256 ahead: the 16th run of 16 is refused", 0, 256, {}, zeros(240), 1},
      {"Tab's 6 blanks would pass", 250, 0, {Tab}, zeros(250), 1},
      {"Tab's 8 blanks would pass", 248, 0, {Tab}, zeros(248), 1},
      {"Tab's 1 blank fits", 247, 0, {Tab}, zeros(247) + " ", 0},
      {"Tab replacing within the line fits", 250, 0, {Home, Tab}, "        " + zeros(242), 0},
      {"Right at the end of a full line beeps", 255, 0, {Right}, zeros(255), 1},
  };
  for (const Case& c : cases) {
    MemoryRun host;
    for (std::size_t i = 0; i < c.by_hand; ++i) {
      // A pause before each key keeps these zeros out of a run. The next pause stands before the
      // whole typed-ahead group, so that group becomes available at once. This mix is why the host
      // is driven directly here instead of through run_prompt.
      host.keys.pause_typing();
      host.keys.type("0");
    }
    host.keys.pause_typing();
    host.keys.type(zeros(c.typed_ahead));
    for (Keystroke key : c.then) {
      host.keys.pause_typing();
      host.keys.press(key);
    }
    host.keys.pause_typing();
    host.keys.press(Enter);
    std::optional<float> value;
    ConsoleState after;
    console::Console con(host.ports());
    con.run([&](console::Console& cn) {
      cn.clear_screen();
      value = cn.prompt_number("N=");
      after = cn.state();
    });
    ASSERT_TRUE(value) << c.name;
    EXPECT_EQ(*value, 0) << c.name;
    EXPECT_EQ(std::count(host.out.text.begin(), host.out.text.end(), '\a'), c.beeps) << c.name;
    // The prompt and the line from row 1 on, 80 bytes a row, then nothing.
    std::string shown;
    // The longest case is 2 + 255 = 257 bytes, three full rows and 17 bytes of the fourth. Reading
    // five rows leaves room to catch a stray byte behind the line.
    for (int r = 1; r <= 5; ++r) shown += testing_support::row_text(after, r);
    const std::string expected = "N=" + c.line;
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << c.name;
    EXPECT_EQ(shown.find_first_not_of(' ', expected.size()), std::string::npos) << c.name;
  }
}

TEST(NumberInput, ALongLineRunsOnAtColumnOneAndScrollsAtTheBottom) {
  MemoryRun host;
  host.keys.type(std::string(20, '1'));
  host.keys.press(Home);
  host.keys.press(CtrlEnd);
  host.keys.type("42");
  host.keys.press(Enter);
  ConsoleState after;
  std::optional<float> value;
  console::Console con(host.ports());
  con.run([&](console::Console& c) {
    c.clear_screen();
    // The blank row 1 and "second" in row 2 count the scrolls: after one scroll "second" stands in
    // row 1, after two it is gone.
    c.write_line("");
    c.write_line("second");
    c.move_cursor(25, 1);
    c.write_text("bottom");
    // With the prompt in columns 70 and 71 the line starts in column 72, so 9 of the 20 ones fit
    // on the row and 11 run on.
    c.move_cursor(24, 70);
    value = c.prompt_number("N=");
    after = c.state();
  });
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 42);
  // The line began at row 24, column 72; running on to column 1 scrolled the window once.
  EXPECT_EQ(row_trimmed(after, 1), "second");
  EXPECT_EQ(row_trimmed(after, 23), std::string(69, ' ') + "N=42");
  EXPECT_EQ(row_trimmed(after, 24), "") << "the run-on row, blank where the longer line stood";
  EXPECT_EQ(row_trimmed(after, 25), "bottom") << "row 25 never scrolls";
  EXPECT_EQ(after.row, 24);
  EXPECT_EQ(after.column, 1);
}

TEST(NumberInput, ALineBegunOnRow25RunsOnIntoTheTextWindowScrollingOnce) {
  MemoryRun host;
  host.keys.type_slowly(std::string(20, '1'));  // every key redraws the line
  host.keys.pause_typing();
  host.keys.press(Enter);
  ConsoleState after;
  std::optional<float> value;
  console::Console con(host.ports());
  con.run([&](console::Console& c) {
    c.clear_screen();
    c.write_line("");
    c.write_line("second");
    c.move_cursor(25, 70);
    value = c.prompt_number("N=");
    after = c.state();
  });
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 11111111111111111111.0f);
  // Columns 72 to 80 of row 25 hold 9 ones. The other 11 go to row 24, the last row of the text
  // window, because there is no row below 25.
  EXPECT_EQ(row_trimmed(after, 25), std::string(69, ' ') + "N=" + std::string(9, '1'));
  // The run-on took row 24 once, however often the line was drawn; Enter from there scrolled again.
  EXPECT_EQ(row_trimmed(after, 23), std::string(11, '1'));
  EXPECT_EQ(row_trimmed(after, 24), "");
  EXPECT_EQ(row_trimmed(after, 1), "") << "two scrolls in all: the row of \"second\" is gone";
  EXPECT_EQ(after.row, 24);
}

TEST(NumberInput, ShortenedLineLeavesBlanksAndTheRowsItTook) {
  // Of the 85 ones 78 fill row 1 behind the prompt and 7 stand on row 2. Escape has to blank those
  // as well, or row 2 would still show them.
  const Outcome outcome = run_keys(keys({std::string(85, '1'), Escape, "7", Enter}));
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, 7);
  EXPECT_EQ(outcome.row(1), "N=7");
  EXPECT_EQ(outcome.row(2), "");
  // Enter on the first row: the print position goes to the row below it.
  EXPECT_EQ(outcome.after.row, 2);
}

TEST(NumberInput, EnterEndsTheLineBelowTheCursorsRow) {
  // A line that fills row 1 to its end and runs on to row 2; Home puts the cursor on row 1.
  const Outcome outcome = run_keys(keys({std::string(99, '0'), "5", Home, Enter}));
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, 5);
  // The line is 100 bytes long, 78 on row 1 and 22 on row 2. Enter goes by the cursor's row and
  // not by the end of the line, so the print position lands on row 2 and the run-on text there
  // stays as it is.
  EXPECT_EQ(outcome.after.row, 2);
  EXPECT_EQ(outcome.after.column, 1);
  EXPECT_EQ(outcome.row(2), std::string(21, '0') + "5");
}

TEST(NumberInput, ALineEndingInColumn80) {
  // 78 bytes behind "N=" fill row 1; Enter from the row-full state moves down one row only.
  const Outcome outcome = run_keys(keys({std::string(77, '0'), "6", Enter}));
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, 6);
  // The line is full but has not run on, so Enter must not count the row that the waiting cursor
  // already shows on; counting it would give row 3.
  EXPECT_EQ(outcome.after.row, 2);
  const Outcome waiting = run_keys(keys({std::string(77, '0'), "6"}));
  EXPECT_EQ(waiting.last_wait().cursor_row, 2) << "the cursor behind column 80 shows below";
  EXPECT_EQ(waiting.last_wait().cursor_column, 1);
}

TEST(NumberInput, PromptIsWrittenAsGivenBehindThePrintPosition) {
  Script script;
  script.prompt = "Select the league you wanna play (1-3):";
  script.row = 5;
  script.column = 20;
  script.keys = keys({"2", Enter});
  const Outcome outcome = run_prompt(script);
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, 2);
  // The typed 2 follows the colon directly: no question mark or blank is added to the prompt.
  EXPECT_EQ(outcome.row(5), std::string(19, ' ') + "Select the league you wanna play (1-3):2");
  EXPECT_EQ(outcome.after.row, 6);
}

struct RefusalCase {
  const char* typed;
  std::vector<std::string> rows_2_on;  // rows 2, 3, ... of the screen
};

TEST(NumberInput, RefusedLinesAskAgainFromColumnOne) {
  // A refusal leaves an empty row, then the scan's message if there is one, then "Redo from start"
  // and the prompt. 1E39 is beyond the range of a float. The radix cases would look valid if cut
  // to 32 bits: &H100000011 would become &H11, which is 17, and &O40000000005 would become 5. With
  // % behind it the same hex number is a type mismatch instead of an overflow.
  const RefusalCase cases[] = {
      {"17x", {"", "Redo from start", "N=4"}},
      {"12,5", {"", "Redo from start", "N=4"}},
      {"abc", {"", "Redo from start", "N=4"}},
      {"1 2,3", {"", "Redo from start", "N=4"}},
      {"1E39", {"", "Overflow", "Redo from start", "N=4"}},
      {"5.5%", {"", "Type mismatch", "Redo from start", "N=4"}},
      // Radix numbers that no 32-bit pattern holds, rather than their low 32 bits.
      {"&H100000011", {"", "Overflow", "Redo from start", "N=4"}},
      {"&H-FFFFFFFB", {"", "Overflow", "Redo from start", "N=4"}},
      {"&O40000000005", {"", "Overflow", "Redo from start", "N=4"}},
      {"&H100000011%", {"", "Type mismatch", "Redo from start", "N=4"}},
  };
  for (const RefusalCase& c : cases) {
    Script script;
    script.row = 1;
    // The first prompt stands away from column 1, so the rows below show that the repeated prompt
    // does not return to column 30.
    script.column = 30;
    script.keys = keys({c.typed, Enter, "4", Enter});
    const Outcome outcome = run_prompt(script);
    ASSERT_TRUE(outcome.value) << c.typed;
    EXPECT_EQ(*outcome.value, 4) << c.typed;
    EXPECT_EQ(outcome.row(1), std::string(29, ' ') + "N=" + c.typed) << c.typed;
    for (std::size_t i = 0; i < c.rows_2_on.size(); ++i) {
      EXPECT_EQ(outcome.row(static_cast<int>(i) + 2), c.rows_2_on[i]) << c.typed << " row " << i + 2;
    }
    // The list starts at row 2 and ends with the accepted line, so Enter puts the print position
    // one row further: three rows give row 5, four give row 6.
    EXPECT_EQ(outcome.after.row, static_cast<int>(c.rows_2_on.size()) + 2);
  }
}

TEST(NumberInput, RefusalsAtTheBottomScrollTheTextWindow) {
  Script script;
  script.row = 24;
  script.keys = keys({"x", Enter, "1E39", Enter, "8", Enter});
  const Outcome outcome = run_prompt(script);
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, 8);
  // The first prompt starts on row 24 and ends up on row 16 after 8 scrolls: 3 for the refusal of
  // "x", 4 for "1E39" with its extra message and 1 for the last Enter.
  const std::vector<std::string> bottom = {
      "N=x", "", "Redo from start", "N=1E39", "", "Overflow", "Redo from start", "N=8", ""};
  for (std::size_t i = 0; i < bottom.size(); ++i) {
    EXPECT_EQ(outcome.row(16 + static_cast<int>(i)), bottom[i]) << "row " << 16 + i;
  }
}

TEST(NumberInput, TypedAheadKeysCrossARefusal) {
  // Everything typed at once: the second line gets the keys behind the first Enter.
  const Outcome outcome = run_keys(keys({"1x", Enter, "25", Enter}), true);
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, 25);
  EXPECT_EQ(outcome.row(4), "N=25");
}

TEST(NumberInput, Conversion) {
  struct Case {
    const char* typed;
    float value;
  };
  // Blank lines and a lone "-", "." or "&" count as 0 and are not refused. 16777217 is 2^24 + 1,
  // halfway between two floats, and rounds to the even one, 16777216. In "1\t\n" the codes are
  // keys: Tab types 7 blanks and the line feed does nothing, so the line is "1" with blanks behind
  // it.
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {".", 0},
      {"&", 0},
      {" 1 7 ", 17},
      {"2.5", 2.5f},
      {"1e2", 100},
      {"&HFF", 255},
      {"5%", 5},
      {"16777217", 16777216.0f},
      {"3E38", 3e38f},
      {"-0.4", -0.4f},
      {"254.5", 254.5f},
      {"1\t\n", 1},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run_keys(keys({c.typed, Enter}));
    ASSERT_TRUE(outcome.value) << c.typed;
    EXPECT_EQ(*outcome.value, c.value) << "typed: " << c.typed;
    // Row 3 is where the first message of a refusal would stand, since a refusal leaves row 2
    // empty.
    EXPECT_EQ(outcome.row(3), "") << "no refusal for " << c.typed;
  }
}

struct BreakCase {
  const char* name;
  KeyList keys;
  bool typed_ahead;
  std::vector<std::string> rows;  // from row 1
};

TEST(NumberInput, CtrlCAndCtrlBreakEndTheRunBehindTheTypedText) {
  const std::string long_line(78, '1');
  // *Break* goes behind the whole line even when Home has moved the cursor to its start; written
  // at the cursor it would cover the 42. The 78 ones fill row 1 to column 80, so there it starts
  // on row 2.
  const BreakCase cases[] = {
      {"Ctrl-C", keys({"42", CtrlC}), false, {"N=42*Break*", "Hit any key to return to system"}},
      {"Ctrl-Break", keys({"42", CtrlBreak}), false, {"N=42*Break*", "Hit any key to return to system"}},
      {"cursor moved home first",
       keys({"42", Home, CtrlC}),
       false,
       {"N=42*Break*", "Hit any key to return to system"}},
      {"typed ahead with the break",
       keys({"42", CtrlC}),
       true,
       {"N=42*Break*", "Hit any key to return to system"}},
      {"a line that fills its row",
       keys({long_line, CtrlC}),
       false,
       {"N=" + long_line, "*Break*", "Hit any key to return to system"}},
  };
  for (const BreakCase& c : cases) {
    Script script;
    script.keys = c.keys;
    // This key answers "Hit any key to return to system" and lets the run close.
    script.keys.push_back(ch('k'));  // the closing key
    script.typed_ahead = c.typed_ahead;
    script.flags = {true, true};
    const Outcome outcome = run_prompt(script);
    EXPECT_FALSE(outcome.value) << c.name;
    // A break is an ordinary end of the run with status 0, unlike the end of input, which gives
    // the fatal status.
    EXPECT_EQ(outcome.status, 0) << c.name;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(outcome.row(static_cast<int>(i) + 1), c.rows[i]) << c.name;
    }
  }
}

TEST(NumberInput, RedirectedInputCarriageReturnIsEnterLineFeedIsNothing) {
  // The keys are typed ahead because a redirected file has no pauses. Since a line feed does
  // nothing, one that follows a carriage return adds nothing to the next line.
  const Outcome outcome = run_keys(keys({"1\n2\r"}), true);
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, 12);
  EXPECT_EQ(outcome.row(1), "N=12");
}

TEST(NumberInput, InputEndingWhileALineIsTypedIsTheReport) {
  // The empty text gives no key at all, so the input ends at the first wait; "12" ends it in the
  // middle of a line. Both must end in the same report, with no number returned.
  for (const char* typed : {"", "12"}) {
    const Outcome outcome = run_keys(keys({typed}), true);
    EXPECT_FALSE(outcome.value);
    EXPECT_EQ(outcome.status, console::exit_status::fatal_report);
    // The report has to be the first thing in the output, so a beep before it would fail this
    // check too.
    EXPECT_TRUE(outcome.out.starts_with("\r\nInput past end of file in module ZORB     at address "))
        << outcome.out;
    EXPECT_EQ(outcome.out.find("Hit any key"), std::string::npos);
  }
}

}  // namespace
