#include "host/terminal/size_notice.hpp"

#include <array>

#include "console/console_state.hpp"

namespace host {

std::string size_notice(int rows, int columns) {
  const std::string needed =
      std::to_string(console::screen_columns) + "x" + std::to_string(console::screen_rows);
  const std::string shown = std::to_string(columns) + "x" + std::to_string(rows);
  // From the whole notice down to the size needed alone: what goes first is the program's name and
  // the words around the sizes; this window's size, which tells its user how far off it is, stays
  // as long as it fits beside the size needed, which goes last.
  const std::array<std::string, 6> forms{
      "zorbl-edit needs a terminal of " + needed + "; this one is " + shown,
      "zorbl-edit needs " + needed + "; this one is " + shown,
      "zorbl-edit needs " + needed + ", has " + shown,
      "needs " + needed + ", has " + shown,
      "needs " + needed,
      needed,
  };
  const auto width = static_cast<std::size_t>(std::max(columns, 0));
  for (const std::string& form : forms) {
    if (form.size() <= width) return form;
  }
  // Narrower than the size itself: as much of it as fits.
  return needed.substr(0, width);
}

}  // namespace host
