#pragma once
// Code page 437, the PC's character set: every byte's Unicode glyph, the way back, and plain ASCII
// stand-ins for terminals that cannot show the glyphs.

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The glyph of a byte; the control bytes have their PC glyphs too (0x01 is ☺, 0x7F is ⌂), and
// 0x00 shows as a blank.
char32_t cp437_to_unicode(std::uint8_t byte);
// The byte whose glyph is this character; std::nullopt when code page 437 has none.
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);
// A printable ASCII character that looks most like the byte's glyph (│ is |, ─ is -, · is .).
char cp437_to_ascii(std::uint8_t byte);

}  // namespace host
