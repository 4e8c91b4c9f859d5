/*
 * Builds the escape sequence that takes a terminal from one pen to another. append_sgr compares
 * the two pens and appends what differs, each colour going through either the palette table or the
 * ANSI renumbering. No state is kept between calls, so the result is right only if the caller
 * passes the pen the terminal really has.
 */
#include "host/terminal/sgr.hpp"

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

// Starts the next parameter: a separator before all but the first.
void next_parameter(std::string& out, bool& first) {
  if (!first) out.push_back(';');
  first = false;
}

void append_rgb(std::string& out, int selector, Rgb rgb) {
  append_decimal(out, selector);
  out += ";2;";
  append_decimal(out, rgb.red);
  out.push_back(';');
  append_decimal(out, rgb.green);
  out.push_back(';');
  append_decimal(out, rgb.blue);
}

void append_foreground(std::string& out, int colour, bool truecolor) {
  if (truecolor) return append_rgb(out, 38, vga_rgb(colour));
  // Colour 12 is 90 + ansi_of(4) = 91, bright red; colour 4 is 31.
  append_decimal(out, (colour >= 8 ? 90 : 30) + ansi_of(colour % 8));
}

void append_background(std::string& out, int colour, bool truecolor) {
  if (truecolor) return append_rgb(out, 48, vga_rgb(colour));
  append_decimal(out, 40 + ansi_of(colour));
}

}  // namespace

Rgb vga_rgb(int colour) {
  // The mask keeps the index inside the table for any number passed.
  return vga_palette[static_cast<std::size_t>(colour & 0x0F)];
}

int ansi_of(int colour) {
  return ansi_numbers[static_cast<std::size_t>(colour & 0x07)];
}

void append_decimal(std::string& out, int number) {
  // Ten digits hold the largest 32-bit int, 2147483647. They come out lowest first, so they are
  // appended backwards; the do-while makes zero give "0".
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (n > 0) out.push_back(digits[--n]);
}

void append_sgr(std::string& out, const std::optional<Pen>& from, const Pen& to, bool truecolor) {
  // Equal pens must leave here: with no parameters the sequence would be ESC [ m, which is itself
  // a reset.
  if (from && *from == to) return;
  out += "\x1b[";
  bool first = true;
  // After a reset blink is off, so only a blinking pen names it.
  if (!from) {
    next_parameter(out, first);
    out.push_back('0');
  }
  // Blink is ended with 25 rather than 0, which would also drop the colours that the checks below
  // leave out as unchanged.
  if (from ? from->blink != to.blink : to.blink) {
    next_parameter(out, first);
    out += to.blink ? "5" : "25";
  }
  if (!from || from->foreground != to.foreground) {
    next_parameter(out, first);
    append_foreground(out, to.foreground, truecolor);
  }
  if (!from || from->background != to.background) {
    next_parameter(out, first);
    append_background(out, to.background, truecolor);
  }
  out.push_back('m');
}

}  // namespace host
