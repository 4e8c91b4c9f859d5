#pragma once
// What the program counts on from a terminal, decided from what it knows of it: TERM and COLORTERM,
// the terminal's terminfo entry, and the terminal's own answers to the start-up questions, which
// come in later (or never). The general rules are the terminal's description; the exceptions, each
// a terminal that does otherwise than its description says or than the rules would guess, are one
// table of quirks, each row naming the test that shows it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Everything known of the terminal so far.
struct TerminalFacts {
  std::string term;                  // TERM
  std::string colorterm;             // COLORTERM
  bool konsole_environment = false;  // KONSOLE_VERSION is set: the program runs in a konsole tab
  // The terminfo entry of TERM, when one was found.
  struct Description {
    bool background_colour_erase = false;  // bce
    bool direct_colour = false;            // RGB, or tmux's Tc
    bool bracketed_paste = false;          // BE: the terminal marks pastes when asked to
    friend bool operator==(const Description&, const Description&) = default;
  };
  std::optional<Description> description;
  // The answers, as they come.
  std::optional<std::string> version;               // XTVERSION's text: "XTerm(379)", "tmux 3.3a", ...
  std::vector<std::uint32_t> secondary_attributes;  // CSI > ... c: the model, the version, ...
  bool direct_colour_kept = false;                  // DECRQSS gave the direct colour back as set
  bool direct_colour_capability = false;            // XTGETTCAP knows RGB or Tc
  // The cursor as the terminal had it before the run, where it said: DECRQSS on DECSCUSR gives the
  // style in force ("2 q"), OSC 12 the colour as the terminal writes it ("rgb:0000/0000/0000").
  std::optional<std::string> cursor_style;
  std::optional<std::string> cursor_colour;

  friend bool operator==(const TerminalFacts&, const TerminalFacts&) = default;
};

// The terminals that some rule tells apart.
enum class TerminalKind : std::uint8_t {
  other,
  gnu_screen,
  tmux,
  konsole,
  kitty,
  st,
  rxvt,
  linux_console,
  xterm,
  mlterm,
  vte,
  alacritty,
};

// How the cursor's shape is set.
enum class CursorShapes : std::uint8_t {
  decscusr,       // CSI Ps SP q
  linux_console,  // CSI ? Ps c, the Linux console's own
  none,           // not at all: nothing would give the terminal's own shape back
};

// What the program may count on.
struct TerminalTraits {
  // Erase (ED, EL) and delete-character fill the cells they make with the background in force
  // ("background colour erase"): the renderer may leave blank cells to them.
  bool erase_fills_with_background = true;
  // Insert-character fills the cells it makes with the background in force.
  bool insert_fills_with_background = true;
  // 24-bit colours are shown as sent.
  bool truecolor = false;
  // The cursor's colour is set (OSC 12): the terminal takes it, and `cursor_colour_back` gives the
  // terminal's own back.
  bool cursor_colour = true;
  // How the cursor's shape is set; `none` where nothing would give the terminal's own back.
  CursorShapes cursor_shapes = CursorShapes::decscusr;
  // What gives the terminal its own cursor back at every end: the style and the colour it answered
  // with at start, else its own reset as the quirks table says; empty where nothing does, and the
  // program leaves that side of the cursor as it was.
  std::string cursor_style_back = "\x1b[0 q";         // DECSCUSR 0: the terminal's own style
  std::string cursor_colour_back = "\x1b]112\x1b\\";  // OSC 112: its own cursor colour
  // Delete comes as CSI P (st outside the keypad's application mode): not F1.
  bool delete_is_csi_p = false;
  // The cursor is drawn in its cell instead of by the terminal, whose own cursor keeps a colour of
  // its own that may not show on the PC's black: overwrite's as the cell reversed, insert's as the
  // PC's half block in the cell's colour.
  bool cursor_drawn_in_cell = false;
  // The start-up questions may be asked: the terminal takes none of them for a sequence of its own,
  // nor shows it as text.
  bool asks_questions = true;
  // The terminal marks a paste when asked to (bracketed paste, private mode 2004): a paste can be
  // told from typed keys.
  bool bracketed_paste = false;

  friend bool operator==(const TerminalTraits&, const TerminalTraits&) = default;
};

// Which terminal the facts point to: its answers first (they cannot be inherited by a terminal
// running inside it), then TERM.
TerminalKind identify(const TerminalFacts& facts);

// One exception to the general rules.
struct TerminalQuirk {
  TerminalKind terminal;
  std::string_view what_it_does;
  std::string_view shown_by;  // the test that shows it
  void (*adjust)(const TerminalFacts& facts, TerminalTraits& traits);
};
std::span<const TerminalQuirk> terminal_quirks();

// Whether COLORTERM says that the terminal shows 24-bit colour: `truecolor` or `24bit`, as the
// terminals that set it spell it.
bool colorterm_says_truecolor(std::string_view colorterm);

// The traits from the facts: the rules, then the terminal's answers, then the quirks of the
// terminal identified.
TerminalTraits decide(const TerminalFacts& facts);

}  // namespace host
