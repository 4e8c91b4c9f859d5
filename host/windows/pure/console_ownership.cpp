/*
 * Needs all five conditions at once, so a count of 0 processes gives false.
 */
#include "host/windows/pure/console_ownership.hpp"

namespace host {

bool window_closes_with_program(const ConsoleOwnership& ownership) {
  return ownership.processes == 1 && ownership.input_is_console && ownership.error_is_console &&
         ownership.window_visible && !ownership.wine;
}

}  // namespace host
