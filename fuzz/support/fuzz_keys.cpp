/*
 * Turns fuzz input into keystrokes and hands them out from the front of one queue. Both wait_key
 * and ready_key go through take, so a key found by either resets the count of empty polls.
 */
#include "fuzz/support/fuzz_keys.hpp"

#include "console/failure.hpp"
#include "fuzz/support/extended_keys.hpp"

namespace fuzzing {

FuzzKeys::FuzzKeys(std::vector<console::Keystroke> keys, bool typed_ahead)
    : queue_(keys.begin(), keys.end()), typed_ahead_(typed_ahead) {}

std::optional<console::Keystroke> FuzzKeys::take() {
  if (queue_.empty()) return std::nullopt;
  const console::Keystroke key = queue_.front();
  queue_.pop_front();
  empty_polls_ = 0;
  return key;
}

std::optional<console::Keystroke> FuzzKeys::wait_key() {
  return take();
}

std::optional<console::Keystroke> FuzzKeys::ready_key() {
  if (auto key = take()) return key;
  // The first two empty polls in a row return nothing; the third throws.
  if (++empty_polls_ > empty_polls_allowed) throw console::InputEnded{};
  return std::nullopt;
}

void FuzzKeys::discard_waiting() {
  if (typed_ahead_) queue_.clear();
}

std::vector<console::Keystroke> redirected_keystrokes(std::span<const std::uint8_t> bytes) {
  std::vector<console::Keystroke> keys;
  for (std::uint8_t byte : bytes) keys.push_back(console::Keystroke::character(byte));
  return keys;
}

std::vector<console::Keystroke> console_keystrokes(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t choices = delivered_scan_codes.size() + 2;
  std::vector<console::Keystroke> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0) {
      keys.push_back(console::Keystroke::character(bytes[i]));
      continue;
    }
    // The selector is consumed here, so it never becomes a character itself; a 0 at the very end
    // selects entry 0, scan code 3.
    const std::uint8_t selector = i + 1 < bytes.size() ? bytes[++i] : 0;
    // With 105 table entries there are 107 choices: selector 104 is the last entry, 105
    // Ctrl-Break, 106 not delivered, and 107 wraps to entry 0.
    const std::size_t choice = selector % choices;
    if (choice < delivered_scan_codes.size()) {
      keys.push_back(console::Keystroke::extended(delivered_scan_codes[choice]));
    } else if (choice == delivered_scan_codes.size()) {
      keys.push_back(console::Keystroke::ctrl_break());
    } else {
      keys.push_back(console::Keystroke::not_delivered(selector));
    }
  }
  return keys;
}

}  // namespace fuzzing
