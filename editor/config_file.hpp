#pragma once
// The game's configuration file: its name, the four one-byte fields and the patch of one field.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "console/console.hpp"
#include "console/file_table.hpp"

namespace editor {

inline constexpr const char* config_file_name = "zorbl.cfg";

// Positions of the fields, counted from 1 for the first byte of the file.
namespace field {
inline constexpr std::int32_t league = 2171;
inline constexpr std::int32_t track = 2175;
inline constexpr std::int32_t hog_count = 2243;
inline constexpr std::int32_t race_type = 2397;
}  // namespace field

// Writes one field: open the file as number 1, the byte at the position, close. The byte is the
// setting's (stored_byte).
void patch_setting(console::Console& con, std::int32_t position, std::uint8_t byte);

// A field and the byte for it, as patch_setting takes them.
struct FieldByte {
  std::int32_t position;
  std::uint8_t byte;
};

// Writes several fields through the file access the editors use, without a screen: the file is
// opened once, the bytes are written and it is closed. A failure throws console::Failure with the
// file closed.
void patch_settings(console::FileTable& files, std::span<const FieldByte> fields);

// The byte of each field at `positions` as the file holds it; std::nullopt for a field past the
// end. The file is opened for reading only and never created; a failure throws console::Failure
// with the file closed.
std::vector<std::optional<std::uint8_t>> read_fields(console::FileTable& files,
                                                     std::span<const std::int32_t> positions);

}  // namespace editor
