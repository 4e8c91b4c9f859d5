// What the renderer draws as it learns what the terminal does: the cursor in the PC's colour for
// it, and a whole new picture when what it counts on changes.

#include <gtest/gtest.h>

#include <string>

#include "console/screen.hpp"
#include "host/terminal/screen_renderer.hpp"

namespace {

using console::ConsoleState;
using host::RenderOptions;
using host::ScreenRenderer;
using host::TerminalTraits;

// The search resumes one character after the last hit rather than after its end, so overlapping
// matches would count too: "aa" is found twice in "aaa". A part that starts with ESC and holds no
// second one cannot overlap itself, so here each hit is one sequence sent.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// The cells are indexed from 0 and the cursor counts from 1, so row 11, column 58 is
// cells[10][57]. Change the two together, or the cursor stands on a cell without the attribute
// asked for.
ConsoleState prompt_with_cursor(std::uint8_t attribute) {
  console::Screen screen;
  screen.clear_screen();
  ConsoleState state = screen.state();
  state.cells[10][57].attribute = attribute;
  state.cursor_visible = true;
  state.cursor_row = 11;
  state.cursor_column = 58;
  state.cursor_shape = console::CursorShape::underline;
  return state;
}

TEST(RendererCursorColour, IsTheForegroundOfTheCellUnderTheCursorSentOnceBeforeTheCursorShows) {
  RenderOptions options;
  options.cursor_colour = true;
  ScreenRenderer renderer(options);
  const std::string first = renderer.render(prompt_with_cursor(0x07));
  const auto colour = first.find("\x1b]12;rgb:aa/aa/aa\x1b\\");
  ASSERT_NE(colour, std::string::npos) << "light grey, the foreground of 07";
  EXPECT_LT(colour, first.find("\x1b[?25h"));

  ConsoleState moved = prompt_with_cursor(0x07);
  // The attribute stays behind on column 58, so this relies on the cleared cell beside it having
  // the same light grey foreground.
  moved.cursor_column = 59;
  EXPECT_EQ(count(renderer.render(moved), "\x1b]12;"), 0U) << "the same colour is not sent again";

  // Only the low four bits choose the colour: 1E has foreground E, yellow, and the background 1
  // plays no part.
  const std::string yellow = renderer.render(prompt_with_cursor(0x1E));
  EXPECT_EQ(count(yellow, "\x1b]12;rgb:ff/ff/55\x1b\\"), 1U) << "yellow, the foreground of 1E";

  renderer.invalidate();
  EXPECT_EQ(count(renderer.render(prompt_with_cursor(0x1E)), "\x1b]12;rgb:ff/ff/55\x1b\\"), 1U)
      << "after the terminal was forgotten";

  // The last colour sent was yellow and 07 would need light grey, so a missing sequence here comes
  // from the cursor being hidden and not from the colour being unchanged.
  ConsoleState hidden = prompt_with_cursor(0x07);
  hidden.cursor_visible = false;
  EXPECT_EQ(count(renderer.render(hidden), "\x1b]12;"), 0U) << "no colour for a hidden cursor";
}

TEST(RendererCursorColour, IsNotSentWhereTheTerminalTakesNone) {
  ScreenRenderer renderer;
  EXPECT_EQ(count(renderer.render(prompt_with_cursor(0x07)), "\x1b]12"), 0U);
}

TEST(RendererTraits, AChangeOfWhatTheRendererCountsOnRepaintsAndNoChangeDoesNot) {
  ScreenRenderer renderer;
  const ConsoleState state = prompt_with_cursor(0x07);
  ASSERT_NE(renderer.render(state).find("\x1b[2J"), std::string::npos);

  TerminalTraits same;  // what a renderer made without options counts on
  // Default traits have the cursor colour on, while a renderer made without options sends none, so
  // it is turned off here to match.
  same.cursor_colour = false;
  renderer.set_terminal_traits(same);
  // Rendering sends only what differs from the last picture, so an empty string shows that setting
  // equal traits did not make the renderer forget it.
  EXPECT_EQ(renderer.render(state), "") << "nothing changed";

  TerminalTraits direct = same;
  direct.truecolor = true;
  renderer.set_terminal_traits(direct);
  const std::string repainted = renderer.render(state);
  EXPECT_NE(repainted.find("\x1b[2J"), std::string::npos) << "the picture again, in 24-bit colours";
  EXPECT_NE(repainted.find("38;2;"), std::string::npos);

  // Copied from the traits now in force, so exactly one of them differs and the repaint can have
  // no other cause.
  TerminalTraits without_bce = direct;
  without_bce.erase_fills_with_background = false;
  renderer.set_terminal_traits(without_bce);
  EXPECT_NE(renderer.render(state).find("\x1b[2J"), std::string::npos);
}

TEST(RendererTraits, TheFirstDecisionChangesNoByteOfTheFirstPicture) {
  const ConsoleState state = prompt_with_cursor(0x07);
  ScreenRenderer plain;
  plain.assume_cursor_hidden();
  ScreenRenderer decided;
  decided.assume_cursor_hidden();
  TerminalTraits traits;  // as on xterm-256color: the cursor colour is the one change
  decided.set_terminal_traits(traits);
  // With the cursor visible, the decided renderer would send its colour as well and the two
  // pictures would differ for that reason.
  ConsoleState hidden = state;
  hidden.cursor_visible = false;
  EXPECT_EQ(decided.render(hidden), plain.render(hidden)) << "the cursor known hidden stays known";
}

}  // namespace
