#pragma once
// The message table: every text the run-time writes of its own, by MessageCode.

#include <string_view>

#include "console/message_code.hpp"
#include "console/text.hpp"

namespace console {

namespace message_class {
constexpr std::uint8_t error = 16;
constexpr std::uint8_t runtime_text = 128;
constexpr std::uint8_t startup = 152;
}  // namespace message_class

namespace runtime_text {
constexpr MessageCode redo_from_start = message_code(128, 0);
constexpr MessageCode hit_any_key = message_code(128, 7);
constexpr MessageCode in = message_code(128, 8);
constexpr MessageCode module = message_code(128, 11);
constexpr MessageCode at_address = message_code(128, 12);
constexpr MessageCode break_text = message_code(128, 13);
}  // namespace runtime_text

// The text of the entry with this code; "Unprintable error" when there is none.
std::string_view message_text(MessageCode code);

}  // namespace console
