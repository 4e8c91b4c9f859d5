/*
 * Builds the escape sequence that takes a terminal from one pen to another, naming only the
 * attributes that differ. Colours come in as VGA numbers and go out either as exact RGB values or
 * as the terminal's own colour numbers, whose order differs.
 */
#include "host/sgr.hpp"

#include <array>

namespace host {

namespace {

constexpr std::array<Rgb, 16> vga_palette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// PC black, blue, green, cyan, red, magenta, brown, light grey.
constexpr std::array<int, 8> ansi_numbers{0, 4, 2, 6, 1, 5, 3, 7};

void append_parameter(std::string& out, bool& first, const std::string& parameter) {
  if (!first) out.push_back(';');
  out += parameter;
  first = false;
}

std::string rgb_parameter(int selector, Rgb rgb) {
  return std::to_string(selector) + ";2;" + std::to_string(rgb.red) + ";" + std::to_string(rgb.green) + ";" +
         std::to_string(rgb.blue);
}

std::string foreground_parameter(int colour, bool truecolor) {
  if (truecolor) return rgb_parameter(38, vga_rgb(colour));
  // The upper eight colours use the bright range: 4 gives 31, and 12 gives 90 + 1 = 91.
  return std::to_string((colour >= 8 ? 90 : 30) + ansi_of(colour % 8));
}

std::string background_parameter(int colour, bool truecolor) {
  if (truecolor) return rgb_parameter(48, vga_rgb(colour));
  // Stays within 40 to 47, as ansi_of keeps only the low three bits; 1 gives 44.
  return std::to_string(40 + ansi_of(colour));
}

}  // namespace

Rgb vga_rgb(int colour) {
  return vga_palette[static_cast<std::size_t>(colour & 0x0F)];
}

int ansi_of(int colour) {
  return ansi_numbers[static_cast<std::size_t>(colour & 0x07)];
}

void append_sgr(std::string& out, const std::optional<Pen>& from, const Pen& to, bool truecolor) {
  // Going on with equal pens would send a sequence without parameters, which a terminal takes as a
  // full reset.
  if (from && *from == to) return;
  out += "\x1b[";
  bool first = true;
  // After a reset blink is off, so only a blinking pen names it.
  if (!from) append_parameter(out, first, "0");
  if (from ? from->blink != to.blink : to.blink) append_parameter(out, first, to.blink ? "5" : "25");
  // An unknown pen names both colours after the reset: 7 on 0 without blink gives "0;37;40". From
  // there to 12 on 0 only "91" is sent.
  if (!from || from->foreground != to.foreground) {
    append_parameter(out, first, foreground_parameter(to.foreground, truecolor));
  }
  if (!from || from->background != to.background) {
    append_parameter(out, first, background_parameter(to.background, truecolor));
  }
  out.push_back('m');
}

}  // namespace host
