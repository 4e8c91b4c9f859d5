#include "host/size_notice.hpp"

#include <array>

#include "console/console_state.hpp"

namespace host {

std::string size_notice(int rows, int columns) {
  const std::string needed =
      std::to_string(console::screen_columns) + "x" + std::to_string(console::screen_rows);
  const std::string shown = std::to_string(columns) + "x" + std::to_string(rows);
  // From the whole notice down to the size needed alone: what goes first is this window's size,
  // which its user can see, and the size needed goes last.
  const std::array<std::string, 5> forms{
      "zorbl-edit needs a terminal of " + needed + "; this one is " + shown,
      "zorbl-edit needs a terminal of " + needed,
      "zorbl-edit needs " + needed,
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
