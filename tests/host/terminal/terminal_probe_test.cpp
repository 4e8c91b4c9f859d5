// The terminal's answers to the start-up questions, as bytes through the key decoder, and what the
// program makes of them.

#include "host/terminal/terminal_probe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/key_decoder.hpp"

namespace host {
namespace {

using Finding = TerminalProbe::Finding;

struct Answers {
  // Also becomes the last part of the test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::string bytes;
  std::vector<Finding> findings;  // in the order they come
  bool still_awaiting;            // the bound's answer has not come
  // GoogleTest finds this by argument lookup and prints the name; without it a failure would show
  // the raw bytes of the object.
  friend void PrintTo(const Answers& answers, std::ostream* out) { *out << answers.name; }
};

class TerminalProbeAnswers : public ::testing::TestWithParam<Answers> {};

// The bytes pass through the real decoder, and each reply it finishes goes to the probe in the
// order of arrival. The loop goes on after the primary attributes, so that late replies reach the
// probe and are seen to count for nothing.
TEST_P(TerminalProbeAnswers, ShowWhatTheTerminalCanDo) {
  const Answers& answers = GetParam();
  KeyDecoder decoder;
  TerminalProbe probe;
  // A fixed time is used for both feeding and asking for keys, so the result does not depend on
  // how fast the test runs.
  decoder.feed(answers.bytes, Clock::time_point{});
  std::vector<Finding> findings;
  while (auto reply = decoder.next_reply()) {
    const Finding finding = probe.take(*reply);
    if (finding != Finding::nothing) findings.push_back(finding);
  }
  EXPECT_EQ(findings, answers.findings);
  EXPECT_EQ(probe.awaiting_answers(), answers.still_awaiting);
  // A reply that the decoder failed to recognise would come out here as key presses and reach the
  // program as typing.
  EXPECT_FALSE(decoder.next(Clock::time_point{})) << "answers are no keys";
}

constexpr Finding protocol = Finding::keyboard_protocol;
constexpr Finding synchronized = Finding::synchronized_output;

// The answer ending in c is the bound: it ends the waiting, and what follows it finds nothing. In
// EveryAnswer the flags give the protocol, mode 2026 with state 2 gives synchronized output, and
// the attributes close the list. States 1 and 2 count, while 0, 3 and 4 do not. In new cases, no
// hex digit may directly follow \x1b in a literal, as the escape would swallow it.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalProbeAnswers,
    ::testing::Values(
        Answers{"Nothing", "", {}, true},
        Answers{"EveryAnswer", "\x1b[?0u\x1b[?2026;2$y\x1b[?62;22c", {protocol, synchronized}, false},
        Answers{"FlagsThenAttributes", "\x1b[?0u\x1b[?1;2c", {protocol}, false},
        Answers{"FlagsAlreadyInForce", "\x1b[?31u\x1b[?1;2c", {protocol}, false},
        Answers{"FlagsWithoutTheirNumber", "\x1b[?u\x1b[?1;2c", {protocol}, false},
        Answers{"FlagsAndTheAttributesStillToCome", "\x1b[?0u", {protocol}, true},
        Answers{"FlagsTwice", "\x1b[?0u\x1b[?1u\x1b[?1;2c", {protocol}, false},
        Answers{"AttributesOnly", "\x1b[?1;2c", {}, false},
        Answers{"FlagsAfterTheAttributes", "\x1b[?1;2c\x1b[?0u", {}, false},
        Answers{"ModeSet", "\x1b[?2026;1$y\x1b[?1;2c", {synchronized}, false},
        Answers{"ModeReset", "\x1b[?2026;2$y\x1b[?1;2c", {synchronized}, false},
        Answers{"ModeUnknown", "\x1b[?2026;0$y\x1b[?1;2c", {}, false},
        Answers{"ModePermanentlySet", "\x1b[?2026;3$y\x1b[?1;2c", {}, false},
        Answers{"ModePermanentlyReset", "\x1b[?2026;4$y\x1b[?1;2c", {}, false},
        Answers{"AnotherMode", "\x1b[?2027;1$y\x1b[?1;2c", {}, false},
        Answers{"ModeAfterTheAttributes", "\x1b[?1;2c\x1b[?2026;2$y", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both replies would give a finding on a fresh probe, so it is giving up that silences them, just
// as the bound's answer does.
TEST(TerminalProbe, AfterGivingUpNoAnswerCounts) {
  TerminalProbe probe;
  probe.give_up();
  EXPECT_FALSE(probe.awaiting_answers());
  EXPECT_EQ(probe.take({TerminalReply::Kind::keyboard_flags, {0}}), Finding::nothing);
  EXPECT_EQ(probe.take({TerminalReply::Kind::mode_report, {2026, 2}}), Finding::nothing);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// The answers to the identity questions, through the key decoder: what each adds to the facts.
struct IdentityAnswers {
  const char* name;
  std::string bytes;
  // Empty when no version was reported, which differs from a version with no text.
  std::optional<std::string> version;
  // The numbers in the order sent, so "\x1b[>41;379;0c" gives 41, 379, 0.
  std::vector<std::uint32_t> secondary;
  // True when the setting report gives back the direct colour 1, 2, 3 that the question had set.
  // The colon form with or without the empty colour space and the semicolon form all count.
  bool direct_colour_kept;
  // True when the reply opens with 1+r and names RGB or Tc; 0+r, or another capability, leaves it
  // false.
  bool direct_colour_capability;
  friend void PrintTo(const IdentityAnswers& answers, std::ostream* out) { *out << answers.name; }
};

class TerminalProbeIdentity : public ::testing::TestWithParam<IdentityAnswers> {};

TEST_P(TerminalProbeIdentity, AddsToTheFacts) {
  const IdentityAnswers& answers = GetParam();
  KeyDecoder decoder;
  TerminalFacts before;
  before.term = "xterm-256color";
  // The probe starts from facts already gathered and adds to its own copy of them, read back
  // through facts().
  TerminalProbe probe(before);
  decoder.feed(answers.bytes, Clock::time_point{});
  while (auto reply = decoder.next_reply()) probe.take(*reply);
  EXPECT_EQ(probe.facts().term, "xterm-256color") << "what was known stays";
  EXPECT_EQ(probe.facts().version, answers.version);
  EXPECT_EQ(probe.facts().secondary_attributes, answers.secondary);
  EXPECT_EQ(probe.facts().direct_colour_kept, answers.direct_colour_kept);
  EXPECT_EQ(probe.facts().direct_colour_capability, answers.direct_colour_capability);
}

// No name generator is passed, so the tests are numbered and the case's name shows only as the
// printed parameter. Each case but the first and last puts its identity answers before the primary
// attributes. The last turns the order round, and its version and secondary attributes are
// dropped. In TheFirstVersionCounts the second version is ignored, yet the secondary attributes
// after it are still taken.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalProbeIdentity,
    ::testing::Values(
        IdentityAnswers{"Nothing", "", std::nullopt, {}, false, false},
        IdentityAnswers{"Xterm",
                        "\x1bP>|XTerm(379)\x1b\\\x1b[>41;379;0c\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1c",
                        "XTerm(379)",
                        {41, 379, 0},
                        true,
                        false},
        IdentityAnswers{"KittyColonsWithoutColourSpace",
                        "\x1bP1$r48:2:1:2:3m\x1b\\\x1bP0+r524742\x1b\\\x1b[?62;c",
                        std::nullopt,
                        {},
                        true,
                        false},
        IdentityAnswers{
            "SemicolonForm", "\x1bP1$r0;48;2;1;2;3m\x1b\\\x1b[?62c", std::nullopt, {}, true, false},
        // mlterm gives back the palette colour it chose: no direct colour kept.
        IdentityAnswers{"PaletteColourGivenBack",
                        "\x1b[>24;279;0c\x1bP1$r0;48;5;16m\x1b\\\x1b[?63c",
                        std::nullopt,
                        {24, 279, 0},
                        false,
                        false},
        IdentityAnswers{"SettingNotKnown", "\x1bP0$r\x1b\\\x1b[?65;1;9c", std::nullopt, {}, false, false},
        IdentityAnswers{"RgbKnown", "\x1bP1+r524742=38\x1b\\\x1b[?1;2c", std::nullopt, {}, false, true},
        IdentityAnswers{"TcKnown", "\x1bP1+r5463\x1b\\\x1b[?1;2c", std::nullopt, {}, false, true},
        IdentityAnswers{"AnotherCapabilityKnown",
                        "\x1bP1+r636f6c6f7273=323536\x1b\\\x1b[?1;2c",
                        std::nullopt,
                        {},
                        false,
                        false},
        IdentityAnswers{"TheFirstVersionCounts",
                        "\x1bP>|tmux 3.3a\x1b\\\x1bP>|other\x1b\\\x1b[>84;0;0c\x1b[?1;2c",
                        "tmux 3.3a",
                        {84, 0, 0},
                        false,
                        false},
        IdentityAnswers{"AfterTheBoundNothingCounts",
                        "\x1b[?1;2c\x1bP>|late\x1b\\\x1b[>1;2c",
                        std::nullopt,
                        {},
                        false,
                        false}));

TEST(TerminalProbe, AsksWhoTheTerminalIsBeforeTheQuestionsOfTheKeyboardAndItsCursorInARoundOfItsOwn) {
  const std::string without_colour = TerminalProbe::questions_for(false);
  EXPECT_EQ(without_colour,
            std::string(TerminalProbe::identity_questions) + std::string(TerminalProbe::questions));
  const std::string all = TerminalProbe::questions_for(true);
  EXPECT_EQ(all, std::string(TerminalProbe::identity_questions) +
                     std::string(TerminalProbe::colour_question) + std::string(TerminalProbe::questions));
  // The colour set for DECRQSS, then the question; nothing takes it back here, since the first
  // picture sets every attribute anew (SGR 0) and every end gives the terminal its own colours.
  EXPECT_EQ(TerminalProbe::colour_question, "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\");
  EXPECT_TRUE(all.ends_with("\x1b[c")) << "the primary attributes stay the bound";
  EXPECT_EQ(all.find(TerminalProbe::cursor_questions), std::string::npos) << "the cursor is asked later";
  // The cursor's style (DECRQSS on DECSCUSR) and colour (OSC 12), each string ended with ST, then
  // the round's own bound.
  EXPECT_EQ(TerminalProbe::cursor_questions, "\x1bP$q q\x1b\\\x1b]12;?\x1b\\");
  EXPECT_EQ(TerminalProbe::cursor_round, std::string(TerminalProbe::cursor_questions) + "\x1b[c");
}

// Each round ends with its bound's answer: the start's, then the cursor's. Answers after the last
// round's bound count for nothing, and the cursor's answers count while its round is awaited, even
// where the start's bound has not come yet.
TEST(TerminalProbe, EachRoundEndsWithItsOwnBound) {
  using Kind = TerminalReply::Kind;
  const TerminalReply bound{Kind::device_attributes, {62}, ""};
  const TerminalReply style{Kind::setting_report, {1}, "2 q"};
  const TerminalReply colour{Kind::colour_report, {12}, "rgb:cccc/cccc/cccc"};
  {
    TerminalProbe probe;
    EXPECT_EQ(probe.take(bound), Finding::nothing);
    EXPECT_FALSE(probe.awaiting_answers());
    EXPECT_EQ(probe.take(style), Finding::nothing) << "after the start's bound, nothing is asked";
    probe.cursor_round_asked();
    EXPECT_TRUE(probe.awaiting_answers());
    EXPECT_EQ(probe.take(style), Finding::identity);
    EXPECT_EQ(probe.take(colour), Finding::identity);
    EXPECT_EQ(probe.take(bound), Finding::nothing);
    EXPECT_FALSE(probe.awaiting_answers());
    EXPECT_EQ(probe.facts().cursor_style, "2 q");
    EXPECT_EQ(probe.facts().cursor_colour, "rgb:cccc/cccc/cccc");
  }
  {
    // The cursor asked before the start's answers came: the start's bound leaves the cursor's round
    // awaited.
    TerminalProbe probe;
    probe.cursor_round_asked();
    EXPECT_EQ(probe.take(bound), Finding::nothing);
    EXPECT_TRUE(probe.awaiting_answers());
    EXPECT_EQ(probe.take(style), Finding::identity);
    EXPECT_EQ(probe.take(bound), Finding::nothing);
    EXPECT_FALSE(probe.awaiting_answers());
    EXPECT_EQ(probe.take(colour), Finding::nothing) << "after the last bound";
    EXPECT_EQ(probe.facts().cursor_colour, std::nullopt);
  }
  {
    // Given up, nothing is awaited, however many rounds were asked.
    TerminalProbe probe;
    probe.cursor_round_asked();
    probe.give_up();
    EXPECT_FALSE(probe.awaiting_answers());
    EXPECT_EQ(probe.take(style), Finding::nothing);
  }
}

// What the terminal says of its cursor is kept as it said it, the first answer only, and only an
// answer of the form asked for.
TEST(TerminalProbe, KeepsTheCursorsStyleAndColourAsAnswered) {
  // The replies are built by hand and skip the decoder, so this checks only which forms the probe
  // accepts. No value means the fact stays unset.
  struct Answer {
    TerminalReply reply;
    std::optional<std::string> style;
    std::optional<std::string> colour;
  };
  using Kind = TerminalReply::Kind;
  // For a setting report the first number says whether the terminal knew the setting, and the text
  // must be one number followed by " q". That rules out "2;3 q" with its two numbers and the
  // answer ending in m, which belongs to the colour question. A colour must come under number 12,
  // and its text is kept unchanged in either the rgb: or the # form.
  const Answer answers[] = {
      {{Kind::setting_report, {1}, "2 q"}, "2 q", std::nullopt},
      {{Kind::setting_report, {1}, "0 q"}, "0 q", std::nullopt},
      {{Kind::setting_report, {0}, ""}, std::nullopt, std::nullopt},            // not known
      {{Kind::setting_report, {1}, "2;3 q"}, std::nullopt, std::nullopt},       // no style of DECSCUSR
      {{Kind::setting_report, {1}, "0;48;5;16m"}, std::nullopt, std::nullopt},  // the SGR's answer
      {{Kind::colour_report, {12}, "rgb:cccc/cccc/cccc"}, std::nullopt, "rgb:cccc/cccc/cccc"},
      {{Kind::colour_report, {12}, "#aa00ff"}, std::nullopt, "#aa00ff"},
      {{Kind::colour_report, {11}, "rgb:0000/0000/0000"}, std::nullopt, std::nullopt},  // the background
      {{Kind::colour_report, {12}, "?"}, std::nullopt, std::nullopt},                   // the question echoed
      {{Kind::colour_report, {12}, "rgb:00;2J"}, std::nullopt, std::nullopt},           // not a colour
  };
  for (const Answer& answer : answers) {
    // A fresh probe for each case, since the first answer kept would shut out the later ones.
    TerminalProbe probe;
    probe.take(answer.reply);
    EXPECT_EQ(probe.facts().cursor_style, answer.style) << answer.reply.text;
    EXPECT_EQ(probe.facts().cursor_colour, answer.colour) << answer.reply.text;
  }
  TerminalProbe probe;
  EXPECT_EQ(probe.take({Kind::setting_report, {1}, "2 q"}), TerminalProbe::Finding::identity);
  // A well-formed second answer gives no finding and leaves the fact alone, so a finding of
  // identity means that something was added.
  EXPECT_EQ(probe.take({Kind::setting_report, {1}, "4 q"}), TerminalProbe::Finding::nothing);
  EXPECT_EQ(probe.facts().cursor_style, "2 q") << "the first answer is the cursor as it was";
}

}  // namespace
}  // namespace host
