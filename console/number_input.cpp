#include "console/number_input.hpp"

#include "console/failure.hpp"
#include "console/number_scan.hpp"

namespace console {

// Placeholder until the line editor lands: typed characters and Enter only.
float NumberInput::prompt_number(const Text& prompt) {
  for (char byte : prompt) screen_.put_byte(static_cast<std::uint8_t>(byte));
  Text line;
  for (;;) {
    Keystroke key{};
    try {
      key = keyboard_.next_keystroke();
    } catch (const InputEnded&) {
      throw Failure{error::input_past_end};
    }
    if (key.kind != Keystroke::Kind::character) continue;
    if (key.code == 13) break;
    if (key.code == 3) throw BreakPressed{};
    line.push_back(static_cast<char>(key.code));
    screen_.put_byte(key.code);
  }
  screen_.end_line();
  return static_cast<float>(scan_number(line, Precision::single).value);
}

}  // namespace console
