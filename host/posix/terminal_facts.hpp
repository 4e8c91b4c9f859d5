#pragma once
// What the environment of a POSIX process says of its terminal before it is asked anything: TERM,
// COLORTERM, konsole's KONSOLE_VERSION, and TERM's terminfo entry as the curses directories hold it.

#include "host/terminal/terminal_quirks.hpp"
#include "host/terminal/terminfo_entry.hpp"

namespace host {

// The description that a terminfo entry gives: bce, and 24-bit colours (RGB in any of its forms,
// or tmux's Tc).
TerminalFacts::Description description_of(const TerminfoEntry& entry);
// The same from what the program keeps of an entry.
TerminalFacts::Description description_of(const TerminfoSummary& summary);

TerminalFacts terminal_facts_from_environment();

}  // namespace host
