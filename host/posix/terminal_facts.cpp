/*
 * Gathers what the environment says of the terminal, then uses the TERM value to find a terminfo
 * entry whose capabilities fill the description.
 */
#include "host/posix/terminal_facts.hpp"

#include <cstdlib>

#include "host/posix/terminfo_files.hpp"

namespace host {

TerminalFacts::Description description_of(const TerminfoEntry& entry) {
  return TerminalFacts::Description{entry.flag("bce"), entry.has_extended("RGB") || entry.flag("Tc"),
                                    entry.has_extended("BE")};
}

TerminalFacts terminal_facts_from_environment() {
  const auto variable = [](const char* name) -> const char* { return std::getenv(name); };
  TerminalFacts facts;
  if (const char* term = variable("TERM")) facts.term = term;
  if (const char* colorterm = variable("COLORTERM")) facts.colorterm = colorterm;
  // Being set is enough: an empty value counts too.
  facts.konsole_environment = variable("KONSOLE_VERSION") != nullptr;
  // When no entry is found, facts.description stays as it was constructed.
  if (auto entry = find_terminfo(facts.term, terminfo_directories(variable)))
    facts.description = description_of(*entry);
  return facts;
}

}  // namespace host
