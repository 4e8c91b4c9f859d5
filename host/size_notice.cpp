#include "host/size_notice.hpp"

#include <algorithm>

#include "console/console_state.hpp"

namespace host {

std::string size_notice(int rows, int columns) {
  std::string notice = "zorbl-edit needs a terminal of " + std::to_string(console::screen_columns) + "x" +
                       std::to_string(console::screen_rows) + "; this one is " + std::to_string(columns) +
                       "x" + std::to_string(rows);
  // One column is left free, so that not even a terminal that wraps has a wrap waiting.
  notice.resize(std::min(notice.size(), static_cast<std::size_t>(std::max(columns - 1, 0))));
  return notice;
}

}  // namespace host
