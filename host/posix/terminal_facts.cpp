/*
 * Builds what is known of the terminal from environment variables and TERM's terminfo entry,
 * reducing a full entry or its summary to the same three flags.
 */
#include "host/posix/terminal_facts.hpp"

#include <cstdlib>

#include "host/posix/terminfo_files.hpp"

namespace host {

TerminalFacts::Description description_of(const TerminfoEntry& entry) {
  // RGB counts by its presence, whatever its form; an entry with only Tc set gives true as well.
  return TerminalFacts::Description{entry.flag("bce"), entry.has_extended("RGB") || entry.flag("Tc"),
                                    entry.has_extended("BE")};
}

TerminalFacts::Description description_of(const TerminfoSummary& summary) {
  return TerminalFacts::Description{summary.background_colour_erase, summary.rgb || summary.tc_flag,
                                    summary.bracketed_paste};
}

TerminalFacts terminal_facts_from_environment() {
  const auto variable = [](const char* name) -> const char* { return std::getenv(name); };
  TerminalFacts facts;
  if (const char* term = variable("TERM")) facts.term = term;
  if (const char* colorterm = variable("COLORTERM")) facts.colorterm = colorterm;
  // Being set is enough: an empty value counts too.
  facts.konsole_environment = variable("KONSOLE_VERSION") != nullptr;
  // Needs facts.term filled in above; when no entry is found, the description keeps its initial
  // state.
  if (auto summary = find_terminfo_summary(facts.term, terminfo_directories(variable)))
    facts.description = description_of(*summary);
  return facts;
}

}  // namespace host
