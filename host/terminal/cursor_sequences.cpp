#include "host/terminal/cursor_sequences.hpp"

namespace host {

std::string cursor_colour(Rgb colour) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\x1b]12;rgb:";
  for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
    if (out.back() != ':') out.push_back('/');
    out.push_back(hex[part >> 4]);
    out.push_back(hex[part & 0x0F]);
  }
  out += "\x1b\\";
  return out;
}

std::string_view cursor_style(console::CursorShape shape, CursorShapes shapes) {
  if (shapes == CursorShapes::none) return {};
  if (shapes == CursorShapes::linux_console) {
    // The Linux console draws the PC's shapes: 2 an underline, 4 the lower half, 0 its own.
    switch (shape) {
      case console::CursorShape::underline:
        return "\x1b[?2c";
      case console::CursorShape::half_block:
        return "\x1b[?4c";
      case console::CursorShape::user:
        break;
    }
    return "\x1b[?0c";
  }
  switch (shape) {
    case console::CursorShape::underline:
      return "\x1b[4 q";
    case console::CursorShape::half_block:
      // Terminals have no half block; a block is the nearest.
      return "\x1b[2 q";
    case console::CursorShape::user:
      break;
  }
  return "\x1b[0 q";
}

}  // namespace host
