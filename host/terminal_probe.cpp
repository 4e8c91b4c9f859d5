#include "host/terminal_probe.hpp"

namespace host {

namespace {

constexpr std::uint32_t synchronized_output_mode = 2026;

// DECRQM's values: 0 the mode is unknown, 1 set, 2 reset, 3 permanently set, 4 permanently
// reset. Only a mode that can be set and reset is one the program switches for each picture.
bool can_be_switched(std::uint32_t value) {
  return value == 1 || value == 2;
}

}  // namespace

TerminalProbe::Finding TerminalProbe::take(const TerminalReply& reply) {
  if (ended_) return Finding::nothing;
  switch (reply.kind) {
    case TerminalReply::Kind::keyboard_flags:
      if (keyboard_protocol_) return Finding::nothing;
      keyboard_protocol_ = true;
      return Finding::keyboard_protocol;
    case TerminalReply::Kind::mode_report:
      if (synchronized_output_ || reply.numbers.size() != 2 || reply.numbers[0] != synchronized_output_mode ||
          !can_be_switched(reply.numbers[1])) {
        return Finding::nothing;
      }
      synchronized_output_ = true;
      return Finding::synchronized_output;
    case TerminalReply::Kind::device_attributes:
      ended_ = true;
      return Finding::nothing;
  }
  return Finding::nothing;
}

}  // namespace host
