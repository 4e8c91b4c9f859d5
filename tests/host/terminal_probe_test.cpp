// The terminal's answers to the start-up questions, as bytes through the key decoder, and what the
// program makes of them.

#include "host/terminal_probe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_decoder.hpp"

namespace host {
namespace {

using Finding = TerminalProbe::Finding;

struct Answers {
  const char* name;
  std::string bytes;
  std::vector<Finding> findings;  // in the order they come
  bool still_awaiting;            // the bound's answer has not come
  friend void PrintTo(const Answers& answers, std::ostream* out) { *out << answers.name; }
};

class TerminalProbeAnswers : public ::testing::TestWithParam<Answers> {};

// The bytes go in at once. The replies are then drained in order into the probe, and only after
// that is the decoder asked for a key, so part of an answer mistaken for typing would show up in
// the last check.
TEST_P(TerminalProbeAnswers, ShowWhatTheTerminalCanDo) {
  const Answers& answers = GetParam();
  KeyDecoder decoder;
  TerminalProbe probe;
  decoder.feed(answers.bytes, Clock::time_point{});
  std::vector<Finding> findings;
  while (auto reply = decoder.next_reply()) {
    const Finding finding = probe.take(*reply);
    // Replies that show nothing are left out of the comparison: EveryAnswer sends three replies
    // and expects two findings, since the closing attributes only end the wait.
    if (finding != Finding::nothing) findings.push_back(finding);
  }
  EXPECT_EQ(findings, answers.findings);
  EXPECT_EQ(probe.awaiting_answers(), answers.still_awaiting);
  EXPECT_FALSE(decoder.next(Clock::time_point{})) << "answers are no keys";
}

constexpr Finding protocol = Finding::keyboard_protocol;
constexpr Finding synchronized = Finding::synchronized_output;

// The cases fix these rules: the primary attributes (CSI ? ... c) end the wait, and what comes
// later counts for nothing; repeated keyboard flags are found once; mode 2026 counts in states 1
// and 2, which a program can switch, but not in 0, 3 or 4.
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

// The replies are built by hand, without the decoder. Both would be findings while the probe is
// waiting, so it is give_up that makes them count for nothing, just as the attributes do.
TEST(TerminalProbe, AfterGivingUpNoAnswerCounts) {
  TerminalProbe probe;
  probe.give_up();
  EXPECT_FALSE(probe.awaiting_answers());
  EXPECT_EQ(probe.take({TerminalReply::Kind::keyboard_flags, {0}}), Finding::nothing);
  EXPECT_EQ(probe.take({TerminalReply::Kind::mode_report, {2026, 2}}), Finding::nothing);
}

}  // namespace
}  // namespace host
