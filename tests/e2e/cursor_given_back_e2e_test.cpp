// The cursor given back as it was: the style and the colour the terminal answered (DECRQSS, which
// libvterm answers, and OSC 12, whose answer is added to libvterm's here), asked just before the
// hog prompt changed both, are the bytes the run ends with; a signal from outside ends with the
// same bytes. A crash before anything changed the cursor has asked nothing of it: the emergency
// restore's copy of the undo list gives the terminal its own style and colour by their resets.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <regex>
#include <string>

#include "host/terminal/terminal_probe.hpp"
#include "tests/e2e/crashing_program.hpp"
#include "tests/e2e/hog_prompt.hpp"
#include "tests/e2e/menu_screen.hpp"

namespace e2e {
namespace {

using testing_support::ExitStatus;

constexpr const char* answered_colour = "\x1b]12;rgb:1234/5678/9abc\x1b\\";

// Adds the cursor colour's answer to the emulated terminal's answers of the cursor's round (the ones
// with its style's), before the primary attributes that end them.
void answer_the_cursor_colour(PtySession& session) {
  session.set_reply_editor([](std::string& bytes) {
    static const std::regex bound("\x1b\\[\\?[0-9;]*c");
    std::smatch found;
    if (bytes.find(" q\x1b\\") != std::string::npos && std::regex_search(bytes, found, bound))
      bytes.insert(static_cast<std::size_t>(found.position(0)), "\x1b]12;rgb:1234/5678/9abc\a");
  });
}

// The undo list run in reverse, byte for byte: the default colours, the cursor's colour and style as
// answered, the keypad's normal mode, the wrap, the cursor shown.
std::string given_back(std::string_view colour, std::string_view style) {
  return "\x1b[0m" + std::string(colour) + std::string(style) + "\x1b[?1l\x1b>\x1b[?7h\x1b[?25h";
}

std::string tail(const std::string& bytes) {
  return ::testing::PrintToString(bytes.substr(bytes.size() > 120 ? bytes.size() - 120 : 0));
}

enum class End { menu, signal_at_the_prompt, crash };

class CursorGivenBack : public ::testing::TestWithParam<End> {
 protected:
  GameDirectory game;
};

TEST_P(CursorGivenBack, AsTheTerminalAnsweredAtEveryEnd) {
  PtyOptions options = game.options();
  if (GetParam() == End::crash) {
    options.program = crashing_program();
    options.arguments = {"segv"};
  }
  PtySession session(options);
  answer_the_cursor_colour(session);
  switch (GetParam()) {
    case End::menu:
      ASSERT_TRUE(wait_for_menu(session));
      ASSERT_TRUE(open_hog_prompt_from_menu(session));
      session.send("5\r");
      ASSERT_TRUE(wait_for_menu(session));
      EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));
      break;
    case End::signal_at_the_prompt:
      ASSERT_TRUE(wait_for_menu(session));
      ASSERT_TRUE(open_hog_prompt_from_menu(session));
      session.send_signal(SIGTERM);
      EXPECT_EQ(session.wait_exit(), ExitStatus::exit_code(128 + SIGTERM));
      break;
    case End::crash:
      ASSERT_TRUE(session.wait_for_text(1, 1, "Any key crashes the program"));
      session.send("c");
      EXPECT_EQ(session.wait_exit(), ExitStatus::killed_by(SIGSEGV));
      break;
  }
  const std::string& output = session.terminal_output();
  const std::size_t asked = output.find(host::TerminalProbe::cursor_round);
  if (GetParam() != End::crash) {
    const std::size_t colour_set = output.find("\x1b]12;rgb:aa/aa/aa\x1b\\");
    const std::size_t style_set = output.find("\x1b[4 q");
    EXPECT_NE(colour_set, std::string::npos) << "the prompt set the cursor's colour";
    EXPECT_NE(style_set, std::string::npos) << "the prompt set the cursor's style";
    // Asked once, after the menu was drawn and before the prompt changed the cursor.
    ASSERT_NE(asked, std::string::npos);
    EXPECT_GT(asked, output.find("Select an option"));
    EXPECT_LT(asked, std::min(colour_set, style_set));
    EXPECT_EQ(output.find(host::TerminalProbe::cursor_round, asked + 1), std::string::npos);
  } else {
    EXPECT_EQ(asked, std::string::npos) << "nothing changed the cursor, nothing asked of it";
  }
  // libvterm's cursor is a blinking block: DECRQSS says 1.
  // After them the program sends nothing more; under qemu, qemu reports the crash itself.
  const std::string expected = GetParam() == End::crash ? given_back("\x1b]112\x1b\\", "\x1b[0 q")
                                                        : given_back(answered_colour, "\x1b[1 q");
  const std::size_t at = output.rfind(expected);
  ASSERT_NE(at, std::string::npos) << tail(output);
  EXPECT_EQ(output.find('\x1b', at + expected.size()), std::string::npos) << tail(output);
  if (GetParam() != End::crash) {
    EXPECT_TRUE(output.ends_with(expected)) << tail(output);
  }
  EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Ends, CursorGivenBack,
                         ::testing::Values(End::menu, End::signal_at_the_prompt, End::crash),
                         [](const auto& info) {
                           switch (info.param) {
                             case End::menu:
                               return std::string("Normal");
                             case End::signal_at_the_prompt:
                               return std::string("SigtermAtThePrompt");
                             case End::crash:
                               break;
                           }
                           return std::string("Crash");
                         });

// TERM=linux: the console is asked nothing (it would show CSI ? 2026 $ p as text and take the
// identity questions for its own), and its cursor's shape is set with its own CSI ? Ps c, the
// PC's underline (2) and insert half block (4), given back as its own (0); no DECSCUSR, no OSC 12.
TEST(LinuxConsole, GetsOnlyWhatItUnderstands) {
  GameDirectory game;
  PtyOptions options = game.options();
  options.environment["TERM"] = "linux";
  PtySession session(options);
  ASSERT_TRUE(wait_for_menu(session));
  ASSERT_TRUE(open_hog_prompt_from_menu(session));
  session.send("\x1b[2~");  // Insert
  session.send("5\r");
  ASSERT_TRUE(wait_for_menu(session));
  EXPECT_EQ(session.press_until_exit("x"), ExitStatus::exit_code(0));

  const std::string& output = session.terminal_output();
  for (const char* never :
       {"\x1b[?u", "\x1b[>1u", "\x1b[?2026$p", "\x1b[>q", "\x1b[>c", "\x1b[c", "\x1bP", "\x1b]"})
    EXPECT_EQ(output.find(never), std::string::npos) << ::testing::PrintToString(std::string(never));
  EXPECT_FALSE(std::regex_search(output, std::regex("\x1b\\[[0-9]* q"))) << "DECSCUSR";
  EXPECT_NE(output.find("\x1b[?2c"), std::string::npos) << "the underline of overwrite";
  EXPECT_NE(output.find("\x1b[?4c"), std::string::npos) << "the half block of insert";
  EXPECT_TRUE(output.ends_with("\x1b[0m\x1b[?0c\x1b[?1l\x1b>\x1b[?7h\x1b[?25h")) << tail(output);
  EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace e2e
