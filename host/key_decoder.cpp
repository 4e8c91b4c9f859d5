/*
 * Turns each byte fed in into one keystroke, queued in order of arrival, which next takes from the
 * front until none is left.
 */
#include "host/key_decoder.hpp"

namespace host {

KeyDecoder::KeyDecoder() : KeyDecoder(Options{}) {}
KeyDecoder::KeyDecoder(Options options) : options_(options) {}

// Placeholder until the full table lands: every byte is a character keystroke.
void KeyDecoder::feed(std::string_view bytes, Clock::time_point now) {
  pending_since_ = now;
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    // With the default options byte 127 becomes 8, the code of Backspace; an 8 that arrives stays
    // 8.
    if (code == options_.erase_character) code = 8;
    ready_.push_back(console::Keystroke::character(code));
  }
}

std::optional<console::Keystroke> KeyDecoder::next(Clock::time_point) {
  if (ready_.empty()) return std::nullopt;
  auto key = ready_.front();
  ready_.pop_front();
  return key;
}

std::optional<Clock::time_point> KeyDecoder::deadline() const { return std::nullopt; }

}  // namespace host
