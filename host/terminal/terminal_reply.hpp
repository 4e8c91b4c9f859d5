#pragma once
// The terminal's answers to the start-up questions (host/terminal/terminal_probe), as the key
// decoder finds them among the keys.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host {

// A terminal's answer to one of the probe's questions, as the key decoder finds it among the keys:
// answers are kept apart from the keys and never become keystrokes.
struct TerminalReply {
  enum class Kind : std::uint8_t {
    keyboard_flags,        // CSI ? flags u: the keyboard protocol is there; numbers: its flags in force
    device_attributes,     // CSI ? ... c: the primary device attributes; numbers: the attributes
    mode_report,           // CSI ? mode ; value $ y: a private mode's state; numbers: mode, value
    secondary_attributes,  // CSI > ... c: the secondary device attributes; numbers: model, version, ...
    version,               // DCS > | text ST: XTVERSION; text: the terminal's name and version
    setting_report,        // DCS valid $ r text ST: DECRQSS; numbers: valid (1) or not (0); text
    capability_report,     // DCS valid + r text ST: XTGETTCAP; numbers: valid; text: hex name[=hex value]
    colour_report,         // OSC number ; text ST (or BEL): a colour; numbers: which (12: the cursor's)
  };
  TerminalReply() = default;
  TerminalReply(Kind kind, std::vector<std::uint32_t> numbers, std::string text = {})
      : kind(kind), numbers(std::move(numbers)), text(std::move(text)) {}

  Kind kind = Kind::device_attributes;
  std::vector<std::uint32_t> numbers;
  std::string text;

  friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

}  // namespace host
