#include "host/terminal/terminal_quirks.hpp"

#include <array>

namespace host {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The model numbers that terminals give first in their secondary device attributes, where one is
// theirs alone; and the start of their XTVERSION text.
struct Identity {
  TerminalKind kind;
  std::optional<std::uint32_t> model;  // CSI > model ; version ; ... c
  std::string_view version_prefix;     // XTVERSION; empty: none
  std::array<std::string_view, 2> term_prefixes;
};
constexpr std::array<Identity, 11> identities{{
    {TerminalKind::gnu_screen, 83, "", {"screen", ""}},  // 'S'
    {TerminalKind::tmux, 84, "tmux ", {"tmux", ""}},     // 'T'
    {TerminalKind::rxvt, 85, "", {"rxvt", ""}},          // 'U': rxvt-unicode
    {TerminalKind::xterm, 41, "XTerm(", {"", ""}},       // a VT420's number; TERM=xterm is everyone's
    {TerminalKind::mlterm, 24, "", {"mlterm", ""}},
    {TerminalKind::vte, 65, "", {"vte", ""}},  // a VT525's number, which VTE gives since 0.54
    {TerminalKind::alacritty, std::nullopt, "", {"alacritty", ""}},
    {TerminalKind::konsole, std::nullopt, "Konsole ", {"konsole", ""}},
    {TerminalKind::kitty, std::nullopt, "kitty(", {"xterm-kitty", ""}},
    {TerminalKind::st, std::nullopt, "", {"st-", "stterm"}},
    {TerminalKind::linux_console, std::nullopt, "", {"linux", ""}},
}};

// Konsole's secondary attributes are a VT220's with its own fixed version, 115.
bool konsole_attributes(const std::vector<std::uint32_t>& attributes) {
  return attributes.size() >= 2 && attributes[0] == 1 && attributes[1] == 115;
}

void erased_and_inserted_cells_filled(const TerminalFacts&, TerminalTraits& traits) {
  traits.erase_fills_with_background = true;
  traits.insert_fills_with_background = true;
}
void insert_leaves_default_colours(const TerminalFacts&, TerminalTraits& traits) {
  traits.insert_fills_with_background = false;
}
void screen_without_entry(const TerminalFacts& facts, TerminalTraits& traits) {
  // Its entry (screen or screen-bce) says whether `bce` is on; without one, off, its default.
  if (facts.description) return;
  traits.erase_fills_with_background = false;
  traits.insert_fills_with_background = false;
}
void tmux_quirks(const TerminalFacts& facts, TerminalTraits& traits) {
  erased_and_inserted_cells_filled(facts, traits);
  traits.truecolor = true;
}
// A terminal that knows no OSC 112 gets its cursor's colour back only as it answered it.
void colour_given_back_as_answered(const TerminalFacts& facts, TerminalTraits& traits) {
  if (!facts.cursor_colour) traits.cursor_colour_back.clear();
}
// A terminal whose CSI 0 q is no reset gets its cursor's style back only as it answered it.
void style_given_back_as_answered(const TerminalFacts& facts, TerminalTraits& traits) {
  if (!facts.cursor_style) traits.cursor_style_back.clear();
}
// A terminal whose cursor has no colour of its own answers a colour it does not keep: its reset
// gives the cursor back.
void colour_given_back_by_reset(const TerminalFacts&, TerminalTraits& traits) {
  traits.cursor_colour_back = TerminalTraits{}.cursor_colour_back;
}
void st_quirks(const TerminalFacts& facts, TerminalTraits& traits) {
  traits.truecolor = true;
  traits.delete_is_csi_p = true;
  colour_given_back_as_answered(facts, traits);
}
// urxvt takes CSI 0 q for a blinking block and answers no DECRQSS: it gets back its own default
// style, a steady block (its cursorBlink and cursorUnderline resources off).
constexpr std::string_view rxvt_default_style = "\x1b[2 q";
void rxvt_quirks(const TerminalFacts& facts, TerminalTraits& traits) {
  traits.truecolor = true;
  colour_given_back_as_answered(facts, traits);
  if (!facts.cursor_style) traits.cursor_style_back = rxvt_default_style;
}
void mlterm_quirks(const TerminalFacts& facts, TerminalTraits& traits) {
  traits.cursor_colour = false;
  traits.cursor_drawn_in_cell = true;
  style_given_back_as_answered(facts, traits);
}
void linux_console_quirks(const TerminalFacts&, TerminalTraits& traits) {
  traits.cursor_colour = false;
  traits.asks_questions = false;
  traits.cursor_shapes = CursorShapes::linux_console;
  traits.cursor_style_back = "\x1b[?0c";
}

constexpr std::array<TerminalQuirk, 11> quirks{{
    {TerminalKind::gnu_screen,
     "with its default `bce off` fills erased, inserted and deleted-into cells with the terminal's default "
     "colours; TERM says which (screen: off, screen-bce: on), through the entry's bce",
     "GnuScreenTerminal.*", screen_without_entry},
    {TerminalKind::tmux,
     "fills erased and inserted cells with the background in force, though its entry (tmux-256color) "
     "leaves bce out; shows 24-bit colours where the terminal it runs in can and turns them into the "
     "nearest it can show otherwise; answers neither DECRQSS nor XTGETTCAP",
     "TmuxTerminal.*", tmux_quirks},
    {TerminalKind::kitty,
     "fills erased and inserted cells with the background in force, though its entry (xterm-kitty) leaves "
     "bce out",
     "Emulators/TerminalDecision.RecordedAnswers/kitty", erased_and_inserted_cells_filled},
    {TerminalKind::konsole,
     "insert-character fills the cells it makes with konsole's default colours, not the ones in force "
     "(delete-character, erase-line, erase-character and insert-line are fine)",
     "KonsoleInsert.*", insert_leaves_default_colours},
    {TerminalKind::st,
     "shows 24-bit colours but neither sets COLORTERM nor answers a question about them; sends CSI P for "
     "Delete and CSI 4 h for Insert while the keypad is not in its application mode; knows no OSC 112 "
     "(\"unknown str\"): its cursor's colour is given back as it answered OSC 12, or not set",
     "Emulators/TerminalDecision.RecordedAnswers/st, KeyDecoder.StEditingKeys", st_quirks},
    {TerminalKind::rxvt,
     "shows 24-bit colours exactly as sent but answers no question about them (without them its own "
     "palette shows: #E5E5E5 text, #CD0000 stars); knows no OSC 112 and answers no OSC 12: its cursor "
     "keeps its colour; takes CSI 0 q for a blinking block and answers no DECRQSS: its cursor's style is "
     "given back as its default, a steady block (CSI 2 q)",
     "Emulators/TerminalDecision.RecordedAnswers/urxvt", rxvt_quirks},
    {TerminalKind::xterm,
     "takes CSI 0 q for a blinking block, not for its own style: its cursor's style is given back as it "
     "answered DECRQSS, or not set",
     "Emulators/TerminalDecision.RecordedAnswers/xterm", style_given_back_as_answered},
    {TerminalKind::mlterm,
     "takes no OSC 12 (its cursor keeps its own colour, black in its default profile, and does not show "
     "on the PC's black cells): the cursor is drawn in its cell; takes CSI 0 q for a blinking block: its "
     "cursor's style is given back as it answered DECRQSS, or not set",
     "Emulators/TerminalDecision.RecordedAnswers/mlterm, RendererCursorInCell.*", mlterm_quirks},
    {TerminalKind::vte,
     "answers OSC 12 with its text colour where its cursor has no colour of its own (the cell's colours "
     "reversed); OSC 112 gives that back",
     "Emulators/TerminalDecision.RecordedAnswers/xfce4_terminal", colour_given_back_by_reset},
    {TerminalKind::alacritty,
     "answers OSC 12 with black where its cursor has no colour of its own (the cell's colours "
     "reversed); OSC 112 gives that back",
     "Emulators/TerminalDecision.RecordedAnswers/alacritty", colour_given_back_by_reset},
    {TerminalKind::linux_console,
     "takes the start-up questions for sequences of its own or shows them as text (CSI ? u, "
     "CSI ? 2026 $ p, DECSCUSR; CSI > c, CSI > q, OSC 12): it is asked nothing, its cursor keeps its "
     "colour, and its shape is set with its own CSI ? Ps c (0 its own shape again)",
     "TerminalDecision.Table/linux", linux_console_quirks},
}};

}  // namespace

TerminalKind identify(const TerminalFacts& facts) {
  for (const Identity& identity : identities) {
    if (facts.version && !identity.version_prefix.empty() &&
        starts_with(*facts.version, identity.version_prefix))
      return identity.kind;
  }
  if (!facts.secondary_attributes.empty()) {
    for (const Identity& identity : identities) {
      if (identity.model && facts.secondary_attributes[0] == *identity.model) return identity.kind;
    }
    if (konsole_attributes(facts.secondary_attributes)) return TerminalKind::konsole;
  }
  // Answers that name no terminal of the table leave it to TERM: some terminals answer as the
  // terminal they copy, or with a number another terminal gives as well.
  for (const Identity& identity : identities) {
    for (std::string_view prefix : identity.term_prefixes) {
      if (!prefix.empty() && starts_with(facts.term, prefix)) return identity.kind;
    }
  }
  // Konsole says so in the environment; a multiplexer inside it has a TERM of its own, above.
  if (facts.konsole_environment) return TerminalKind::konsole;
  return TerminalKind::other;
}

std::span<const TerminalQuirk> terminal_quirks() {
  return quirks;
}

bool colorterm_says_truecolor(std::string_view colorterm) {
  return colorterm == "truecolor" || colorterm == "24bit";
}

TerminalTraits decide(const TerminalFacts& facts) {
  TerminalTraits traits;
  // Where the entry says, it decides; without one, what served every terminal so far: they fill.
  if (facts.description) {
    traits.erase_fills_with_background = facts.description->background_colour_erase;
    traits.insert_fills_with_background = facts.description->background_colour_erase;
  }
  traits.truecolor = colorterm_says_truecolor(facts.colorterm) ||
                     (facts.description && facts.description->direct_colour) || facts.direct_colour_kept ||
                     facts.direct_colour_capability;
  // What the terminal answered of its cursor is what it gets back.
  if (facts.cursor_style) traits.cursor_style_back = "\x1b[" + *facts.cursor_style;
  if (facts.cursor_colour) traits.cursor_colour_back = "\x1b]12;" + *facts.cursor_colour + "\x1b\\";
  traits.bracketed_paste = facts.description && facts.description->bracketed_paste;
  const TerminalKind kind = identify(facts);
  for (const TerminalQuirk& quirk : quirks) {
    if (quirk.terminal == kind) quirk.adjust(facts, traits);
  }
  // Ask before you change: what nothing gives back is left as the terminal has it.
  if (!traits.cursor_colour) traits.cursor_colour_back.clear();
  if (traits.cursor_colour_back.empty()) traits.cursor_colour = false;
  if (traits.cursor_style_back.empty()) traits.cursor_shapes = CursorShapes::none;
  return traits;
}

}  // namespace host
