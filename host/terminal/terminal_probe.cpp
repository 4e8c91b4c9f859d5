#include "host/terminal/terminal_probe.hpp"

#include <algorithm>
#include <initializer_list>

namespace host {

namespace {

constexpr std::uint32_t synchronized_output_mode = 2026;

// DECRQM's values: 0 the mode is unknown, 1 set, 2 reset, 3 permanently set, 4 permanently
// reset. Only a mode that can be set and reset is one the program switches for each picture.
bool can_be_switched(std::uint32_t value) {
  return value == 1 || value == 2;
}

// The colour that the colour question sets before asking for the SGR: 1, 2, 3 is no colour of
// any palette, so a terminal that gives it back keeps direct colours as they are.
bool direct_colour_given_back(std::string_view sgr) {
  for (std::string_view form : {"48:2:1:2:3", "48:2::1:2:3", "48;2;1;2;3"}) {
    if (sgr.find(form) != std::string_view::npos) return true;
  }
  return false;
}

// "RGB" and "Tc" in hexadecimal, as XTGETTCAP names them; a known one is followed by its value.
bool names_direct_colour(std::string_view capability) {
  const std::string_view name = capability.substr(0, capability.find('='));
  return name == "524742" || name == "5463";
}

// DECRQSS's answer on DECSCUSR: the style's number and " q".
bool is_cursor_style(std::string_view setting) {
  if (setting.size() < 3 || setting.size() > 4 || !setting.ends_with(" q")) return false;
  return std::all_of(setting.begin(), setting.end() - 2, [](char c) { return c >= '0' && c <= '9'; });
}

// A colour as a terminal writes it in OSC 12 (rgb:RRRR/GGGG/BBBB, #RRGGBB, a colour's name): given
// back in a string of its own, so only the bytes that such a colour has.
bool is_colour(std::string_view colour) {
  return !colour.empty() && colour.size() <= 64 && std::all_of(colour.begin(), colour.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' ||
           c == '/' || c == '#' || c == '.' || c == ' ';
  });
}

}  // namespace

std::string TerminalProbe::questions_for(bool ask_colour) {
  std::string all(identity_questions);
  if (ask_colour) all += colour_question;
  all += questions;
  return all;
}

bool TerminalProbe::take_identity(const TerminalReply& reply) {
  const bool valid = !reply.numbers.empty() && reply.numbers[0] == 1;
  switch (reply.kind) {
    case TerminalReply::Kind::secondary_attributes:
      if (!facts_.secondary_attributes.empty()) return false;
      facts_.secondary_attributes = reply.numbers;
      return true;
    case TerminalReply::Kind::version:
      if (facts_.version) return false;
      facts_.version = reply.text;
      return true;
    case TerminalReply::Kind::setting_report:
      if (valid && is_cursor_style(reply.text)) {
        if (facts_.cursor_style) return false;
        facts_.cursor_style = reply.text;
        return true;
      }
      if (!valid || facts_.direct_colour_kept || !direct_colour_given_back(reply.text)) return false;
      facts_.direct_colour_kept = true;
      return true;
    case TerminalReply::Kind::capability_report:
      if (!valid || facts_.direct_colour_capability || !names_direct_colour(reply.text)) return false;
      facts_.direct_colour_capability = true;
      return true;
    case TerminalReply::Kind::colour_report:
      if (reply.numbers != std::vector<std::uint32_t>{12} || facts_.cursor_colour || !is_colour(reply.text))
        return false;
      facts_.cursor_colour = reply.text;
      return true;
    default:
      return false;
  }
}

TerminalProbe::Finding TerminalProbe::take(const TerminalReply& reply) {
  if (!awaiting_answers()) return Finding::nothing;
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
      --rounds_awaited_;
      return Finding::nothing;
    case TerminalReply::Kind::secondary_attributes:
    case TerminalReply::Kind::version:
    case TerminalReply::Kind::setting_report:
    case TerminalReply::Kind::capability_report:
    case TerminalReply::Kind::colour_report:
      return take_identity(reply) ? Finding::identity : Finding::nothing;
  }
  return Finding::nothing;
}

}  // namespace host
