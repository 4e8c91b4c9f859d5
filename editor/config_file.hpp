#pragma once
// The game's configuration file: its name, the four one-byte fields and the patch of one field.

#include <cstdint>

#include "console/console.hpp"

namespace editor {

inline constexpr const char* config_file_name = "zorbl.cfg";

// Positions of the fields, counted from 1 for the first byte of the file.
namespace field {
inline constexpr std::int32_t league = 2171;
inline constexpr std::int32_t track = 2175;
inline constexpr std::int32_t hog_count = 2243;
inline constexpr std::int32_t race_type = 2397;
}  // namespace field

// Writes one field: open the file as number 1, the value as one byte at the position, close.
void patch_setting(console::Console& con, std::int32_t position, float value);

}  // namespace editor
