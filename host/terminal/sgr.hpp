#pragma once
// The PC text attribute as the terminal's select-graphic-rendition codes (SGR): the pen a cell is
// drawn with, and the shortest SGR that turns one pen into another.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The colours of a PC attribute: foreground 0-15, background 0-7, blink.
struct Pen {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool blink = false;
  friend constexpr bool operator==(Pen, Pen) = default;
};

// Bits 0-3 the foreground, bits 4-6 the background, bit 7 blink.
constexpr Pen pen_of(std::uint8_t attribute) {
  return Pen{static_cast<std::uint8_t>(attribute & 0x0F), static_cast<std::uint8_t>((attribute >> 4) & 0x07),
             (attribute & 0x80) != 0};
}

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The VGA palette's colour for a PC colour number 0-15 (6 is brown #AA5500, not dark yellow).
Rgb vga_rgb(int colour);
// The ANSI colour number 0-7 of a PC colour 0-7: the PC counts blue in bit 0, ANSI red.
int ansi_of(int colour);

// Gives the terminal its own colours again, and no blink (SGR 0).
inline constexpr std::string_view default_colours = "\x1b[0m";

// Appends the SGR that turns the terminal's pen `from` into `to`, with only the parts that differ
// (nothing when they are equal). An unknown pen is reset first and then set whole. Colours are
// always explicit, never the terminal's own default colours; with `truecolor` they are the exact
// VGA palette as 24-bit colours, otherwise the normal (0-7) and bright (8-15) ANSI colours.
void append_sgr(std::string& out, const std::optional<Pen>& from, const Pen& to, bool truecolor);

// Appends a number of zero or more in decimal, as the parameters of control sequences are written.
void append_decimal(std::string& out, int number);

}  // namespace host
