#include "host/terminal/render_options.hpp"

#include <cstdlib>
#include <cstring>

namespace host {

RenderOptions render_options(bool utf8) {
  RenderOptions options;
  options.utf8 = utf8;
  const char* colorterm = std::getenv("COLORTERM");
  options.truecolor =
      colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  return options;
}

}  // namespace host
