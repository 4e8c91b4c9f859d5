// What the program counts on from a terminal, decided from TERM, COLORTERM, the terminfo entry and
// the terminal's answers: the answers recorded from each emulator (host/fixtures/terminal_answers,
// recorded by tools/terminal-matrix/record-answers), run through the key decoder and the probe as
// the program takes them, and a table of made-up cases for what the recordings do not show.

#include "host/terminal/terminal_quirks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "host/terminal/key_decoder.hpp"
#include "host/terminal/terminal_probe.hpp"
#include "tests/support/file_contents.hpp"

namespace host {
namespace {

// The one COLORTERM rule, which the Windows console's renderer and the terminals' traits share.
TEST(Colorterm, SaysTruecolorAs24bitOrTruecolorOnly) {
  const std::pair<std::string_view, bool> cases[] = {
      {"truecolor", true}, {"24bit", true},      {"", false},           {"256color", false},
      {"yes", false},      {"TRUECOLOR", false}, {"truecolor ", false}, {"24-bit", false},
  };
  for (const auto& [colorterm, says] : cases)
    EXPECT_EQ(colorterm_says_truecolor(colorterm), says) << colorterm;
}

// The recording's bytes, written with \e, \\ and \xHH.
std::string unescaped(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes.push_back(text[i]);
      continue;
    }
    const char next = text[++i];
    if (next == 'e') {
      bytes.push_back('\x1b');
    } else if (next == 'x' && i + 2 < text.size()) {
      bytes.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      bytes.push_back(next);
    }
  }
  return bytes;
}

}  // namespace

void PrintTo(const TerminalTraits& t, std::ostream* out) {
  *out << "{erase fills " << t.erase_fills_with_background << ", insert fills "
       << t.insert_fills_with_background << ", truecolor " << t.truecolor << ", cursor colour "
       << t.cursor_colour << ", cursor shapes " << static_cast<int>(t.cursor_shapes) << ", style back "
       << ::testing::PrintToString(t.cursor_style_back) << ", colour back "
       << ::testing::PrintToString(t.cursor_colour_back) << ", CSI P is Delete " << t.delete_is_csi_p
       << ", cursor in cell " << t.cursor_drawn_in_cell << ", asks questions " << t.asks_questions << "}";
}

namespace {

struct Recording {
  TerminalFacts facts;  // what is known before the answers
  std::string answers;
};

Recording read_recording(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(ZORBL_HOST_FIXTURES) / "terminal_answers" / (name + ".answers");
  std::istringstream lines(testing_support::file_contents(path));
  std::map<std::string, std::string> fields;
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  Recording recording;
  recording.facts.term = fields["TERM"];
  recording.facts.colorterm = fields["COLORTERM"];
  if (fields["terminfo-bce"] != "none") {
    recording.facts.description =
        TerminalFacts::Description{fields["terminfo-bce"] == "yes", fields["terminfo-rgb"] == "yes"};
  }
  recording.answers = unescaped(fields["answers"]);
  return recording;
}

struct Expected {
  const char* emulator;   // the fixture's name
  TerminalKind kind;      // once the answers are in
  TerminalTraits before;  // from TERM, COLORTERM and the entry alone
  TerminalTraits after;   // with the answers
  friend void PrintTo(const Expected& expected, std::ostream* out) { *out << expected.emulator; }
};

// erase, insert, truecolor, CSI P as Delete; the cursor given back as the rules say (DECSCUSR 0,
// OSC 112).
TerminalTraits traits(bool erase, bool insert, bool truecolor, bool delete_is_csi_p = false) {
  TerminalTraits t;
  t.erase_fills_with_background = erase;
  t.insert_fills_with_background = insert;
  t.truecolor = truecolor;
  t.delete_is_csi_p = delete_is_csi_p;
  return t;
}
constexpr const char* reset_style = "\x1b[0 q";
constexpr const char* reset_colour = "\x1b]112\x1b\\";
// The same, the cursor given back with `style` and `colour`; where either is empty, that side of
// the cursor is not changed at all.
TerminalTraits cursor_back(TerminalTraits t, std::string style, std::string colour) {
  t.cursor_style_back = std::move(style);
  t.cursor_colour_back = std::move(colour);
  t.cursor_colour = !t.cursor_colour_back.empty();
  if (t.cursor_style_back.empty()) t.cursor_shapes = CursorShapes::none;
  return t;
}

// The same, the cursor drawn in its cell.
TerminalTraits cursor_in_cell(TerminalTraits t) {
  t.cursor_drawn_in_cell = true;
  return t;
}

class TerminalDecision : public ::testing::TestWithParam<Expected> {};

TEST_P(TerminalDecision, RecordedAnswers) {
  const Expected& expected = GetParam();
  const Recording recording = read_recording(expected.emulator);
  EXPECT_EQ(decide(recording.facts), expected.before) << "before the answers";

  KeyDecoder decoder;
  TerminalProbe probe(recording.facts);
  decoder.feed(recording.answers, Clock::time_point{});
  while (auto reply = decoder.next_reply()) probe.take(*reply);
  while (auto key = decoder.next(Clock::time_point{} + std::chrono::seconds(1))) {
    EXPECT_EQ(key->kind, console::Keystroke::Kind::not_delivered) << "an answer reached the keys";
  }
  EXPECT_FALSE(probe.awaiting_answers()) << "the primary attributes end the answers";
  EXPECT_EQ(identify(probe.facts()), expected.kind);
  EXPECT_EQ(decide(probe.facts()), expected.after);
}

INSTANTIATE_TEST_SUITE_P(
    Emulators, TerminalDecision,
    ::testing::Values(
        // XTerm(379): DECRQSS gives the direct colour back; TERM=xterm, COLORTERM unset. Its cursor
        // is given back as it answered: steady (its CSI 0 q would make it blink).
        Expected{"xterm", TerminalKind::xterm, traits(true, true, false),
                 cursor_back(traits(true, true, true), "\x1b[2 q", "\x1b]12;rgb:0000/0000/0000\x1b\\")},
        // urxvt answers no colour question but shows 24-bit colours; it knows no OSC 112 and answers
        // no OSC 12: its cursor keeps its colour. Its CSI 0 q makes the cursor blink and it answers
        // no DECRQSS: it gets its default steady block back.
        Expected{"urxvt", TerminalKind::rxvt, cursor_back(traits(true, true, true), "\x1b[2 q", ""),
                 cursor_back(traits(true, true, true), "\x1b[2 q", "")},
        // st knows no OSC 112: the colour it answered is what it gets back, and until it answers its
        // cursor's colour is not set.
        Expected{
            "st", TerminalKind::st, cursor_back(traits(true, true, true, true), reset_style, ""),
            cursor_back(traits(true, true, true, true), reset_style, "\x1b]12;rgb:cccc/cccc/cccc\x1b\\")},
        // mlterm 3.9 shows a direct black as its own default background, and its DECRQSS gives a
        // palette colour back: 16 colours. It takes no OSC 12, and its cursor's style is changed
        // only once it has said what it is.
        Expected{"mlterm", TerminalKind::mlterm,
                 cursor_in_cell(cursor_back(traits(true, true, false), "", "")),
                 cursor_in_cell(cursor_back(traits(true, true, false), "\x1b[2 q", ""))},
        // xterm-kitty has no bce, yet kitty fills: TERM tells, and so does its answer.
        Expected{"kitty", TerminalKind::kitty, traits(true, true, true),
                 cursor_back(traits(true, true, true), "\x1b[1 q", "\x1b]12;rgb:cccc/cccc/cccc\x1b\\")},
        // alacritty answers black for a cursor in the cell's colours reversed: OSC 112 gives it back.
        Expected{"alacritty", TerminalKind::alacritty, traits(true, true, true), traits(true, true, true)},
        // VTE (0.70) by its secondary attributes: the style it answered (0, its own), the colour by
        // OSC 112.
        Expected{"xfce4-terminal", TerminalKind::vte, traits(true, true, true), traits(true, true, true)},
        Expected{"lxterminal", TerminalKind::vte, traits(true, true, true), traits(true, true, true)},
        // TERM=xterm-256color and no KONSOLE_VERSION in the recording: its answer tells.
        Expected{"konsole", TerminalKind::konsole, traits(true, true, true), traits(true, false, true)},
        // tmux-256color has no bce; TERM tells already.
        Expected{"tmux", TerminalKind::tmux, traits(true, true, true), traits(true, true, true)},
        Expected{"screen", TerminalKind::gnu_screen, traits(false, false, false),
                 traits(false, false, false)},
        Expected{"screen-bce", TerminalKind::gnu_screen, traits(true, true, false),
                 traits(true, true, false)}),
    [](const ::testing::TestParamInfo<Expected>& info) {
      std::string name = info.param.emulator;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

struct Case {
  const char* name;
  TerminalFacts facts;
  TerminalTraits traits;
  [[maybe_unused]] friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

TerminalFacts term(std::string name, std::optional<TerminalFacts::Description> description = {}) {
  TerminalFacts facts;
  facts.term = std::move(name);
  facts.description = description;
  return facts;
}
constexpr TerminalFacts::Description bce{true, false};
constexpr TerminalFacts::Description no_bce{false, false};

TEST(TerminalDecision, Table) {
  TerminalFacts colorterm_24bit = term("xterm-256color", bce);
  colorterm_24bit.colorterm = "24bit";
  TerminalFacts colorterm_other = term("rxvt-unicode-256color", bce);
  colorterm_other.colorterm = "rxvt-xpm";
  TerminalFacts direct_entry = term("xterm-direct", TerminalFacts::Description{true, true});
  TerminalFacts in_konsole = term("xterm-256color", bce);
  in_konsole.konsole_environment = true;
  TerminalFacts tmux_in_konsole = term("tmux-256color", no_bce);
  tmux_in_konsole.konsole_environment = true;
  TerminalFacts capability = term("xterm-256color", bce);
  capability.direct_colour_capability = true;
  TerminalFacts screen_by_answer = term("xterm", bce);
  screen_by_answer.secondary_attributes = {83, 40900, 0};

  TerminalFacts xterm_without_answers = term("xterm", bce);
  xterm_without_answers.version = "XTerm(379)";
  TerminalFacts vte_answered_a_colour = term("xterm-256color", bce);
  vte_answered_a_colour.secondary_attributes = {65, 7006, 1};
  vte_answered_a_colour.cursor_colour = "rgb:ffff/ffff/ffff";
  vte_answered_a_colour.cursor_style = "0 q";
  TerminalFacts answered_elsewhere = term("foot", bce);
  answered_elsewhere.cursor_colour = "#ff8800";
  answered_elsewhere.cursor_style = "6 q";

  TerminalTraits linux_console = cursor_back(traits(true, true, false), "\x1b[?0c", "");
  linux_console.cursor_shapes = CursorShapes::linux_console;
  linux_console.asks_questions = false;

  const Case cases[] = {
      {"NoEntryKeepsWhatServedSoFar", term("unknown-terminal"), traits(true, true, false)},
      {"EntryWithoutBce", term("vt100", no_bce), traits(false, false, false)},
      {"ScreenWithoutItsEntry", term("screen"), traits(false, false, false)},
      {"ScreenBceWithoutItsEntry", term("screen-bce"), traits(false, false, false)},
      {"Colorterm24bit", colorterm_24bit, traits(true, true, true)},
      {"ColortermOfAnotherKind", colorterm_other, cursor_back(traits(true, true, true), "\x1b[2 q", "")},
      {"DirectColourEntry", direct_entry, traits(true, true, true)},
      {"XtgettcapKnowsRgb", capability, traits(true, true, true)},
      {"KonsoleByItsEnvironment", in_konsole, traits(true, false, false)},
      {"TmuxInsideKonsoleIsTmux", tmux_in_konsole, traits(true, true, true)},
      {"ScreenByItsAnswerWithXtermsEntry", screen_by_answer, traits(true, true, false)},
      {"linux", term("linux", bce), linux_console},
      {"stterm", term("stterm-256color", bce), cursor_back(traits(true, true, true, true), reset_style, "")},
      // Without its answers xterm keeps its cursor's style: CSI 0 q would make it blink.
      {"XtermThatDidNotAnswer", xterm_without_answers,
       cursor_back(traits(true, true, false), "", reset_colour)},
      {"VteColourByItsReset", vte_answered_a_colour, traits(true, true, false)},
      {"AnyOtherTerminalGetsItsAnswersBack", answered_elsewhere,
       cursor_back(traits(true, true, false), "\x1b[6 q", "\x1b]12;#ff8800\x1b\\")},
  };
  for (const Case& c : cases) EXPECT_EQ(decide(c.facts), c.traits) << c.name;
}

// Every quirk names the test that shows it, and every terminal has one row at most, so that the
// table reads as the list of exceptions it is.
TEST(TerminalDecision, EveryQuirkNamesItsTest) {
  std::set<TerminalKind> seen;
  for (const TerminalQuirk& quirk : terminal_quirks()) {
    EXPECT_FALSE(quirk.what_it_does.empty());
    EXPECT_FALSE(quirk.shown_by.empty());
    EXPECT_TRUE(seen.insert(quirk.terminal).second) << quirk.what_it_does;
  }
}

}  // namespace
}  // namespace host
