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
constexpr std::array<Identity, 7> identities{{
    {TerminalKind::gnu_screen, 83, "", {"screen", ""}},  // 'S'
    {TerminalKind::tmux, 84, "tmux ", {"tmux", ""}},     // 'T'
    {TerminalKind::rxvt, 85, "", {"rxvt", ""}},          // 'U': rxvt-unicode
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
void st_quirks(const TerminalFacts&, TerminalTraits& traits) {
  traits.truecolor = true;
  traits.delete_is_csi_p = true;
}
void linux_console_quirks(const TerminalFacts&, TerminalTraits& traits) {
  traits.cursor_colour = false;
  traits.asks_identity = false;
}

constexpr std::array<TerminalQuirk, 6> quirks{{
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
     "Delete and CSI 4 h for Insert while the keypad is not in its application mode",
     "Emulators/TerminalDecision.RecordedAnswers/st, KeyDecoder.StEditingKeys", st_quirks},
    {TerminalKind::linux_console,
     "takes CSI > c, CSI > q and OSC 12 for sequences of its own: it is asked only what it answers, and "
     "its cursor keeps its colour",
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
  const TerminalKind kind = identify(facts);
  for (const TerminalQuirk& quirk : quirks) {
    if (quirk.terminal == kind) quirk.adjust(facts, traits);
  }
  return traits;
}

}  // namespace host
