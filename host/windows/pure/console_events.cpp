/*
 * Sorts a control event's number into a key, an ordered end with its exit status, or the next
 * handler, which also gets unknown numbers such as 3.
 */
#include "host/windows/pure/console_events.hpp"

namespace host {

ConsoleEventAction console_event_action(std::uint32_t event) {
  using Kind = ConsoleEventAction::Kind;
  switch (event) {
    case console_event::ctrl_c:
      return {Kind::ctrl_c_key, 0};
    case console_event::ctrl_break:
      return {Kind::ctrl_break_key, 0};
    case console_event::close:
      return {Kind::end_run, closed_console_status};
    case console_event::logoff:
    case console_event::shutdown:
      return {Kind::end_run, logoff_status};
    default:
      return {Kind::pass_on, 0};
  }
}

}  // namespace host
