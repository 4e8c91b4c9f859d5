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
    friend bool operator==(const Description&, const Description&) = default;
  };
  std::optional<Description> description;
  // The answers, as they come.
  std::optional<std::string> version;               // XTVERSION's text: "XTerm(379)", "tmux 3.3a", ...
  std::vector<std::uint32_t> secondary_attributes;  // CSI > ... c: the model, the version, ...
  bool direct_colour_kept = false;                  // DECRQSS gave the direct colour back as set
  bool direct_colour_capability = false;            // XTGETTCAP knows RGB or Tc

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
  // The cursor's colour can be set (OSC 12) and given back (OSC 112).
  bool cursor_colour = true;
  // Delete comes as CSI P (st outside the keypad's application mode): not F1.
  bool delete_is_csi_p = false;
  // The identification questions may be asked: the terminal takes no sequence of them for one of
  // its own.
  bool asks_identity = true;

  friend bool operator==(TerminalTraits, TerminalTraits) = default;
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

// The traits from the facts: the rules, then the quirks of the terminal identified.
TerminalTraits decide(const TerminalFacts& facts);

}  // namespace host
