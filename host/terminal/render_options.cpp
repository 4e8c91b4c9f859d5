/*
 * Fills in two drawing options from the caller's encoding and the environment; the others keep
 * their defaults.
 */
#include "host/terminal/render_options.hpp"

#include <cstdlib>

#include "host/terminal/terminal_quirks.hpp"

namespace host {

RenderOptions render_options(bool utf8) {
  RenderOptions options;
  options.utf8 = utf8;
  const char* colorterm = std::getenv("COLORTERM");
  // An unset variable gives null, which must not reach the check: truecolor is then off.
  options.truecolor = colorterm != nullptr && colorterm_says_truecolor(colorterm);
  return options;
}

}  // namespace host
