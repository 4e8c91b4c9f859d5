/*
 * Turns an emulated terminal's screen into the text of one SVG document, built up in a single
 * string and returned to the caller. Each cell is first resolved to its text and two final CSS
 * colours, with reverse video already applied, and kept in a grid that the later passes read.
 * Those passes append background rectangles, then glyphs, then the cursor; SVG paints in document
 * order, so this order decides what lies on top. The screen counts rows and columns from 1, the
 * grid and the pixel arithmetic from 0.
 */
#include "tools/screenshots/svg_picture.hpp"

#include <cstdio>
#include <vector>

#include "host/terminal/sgr.hpp"

namespace screenshots {

namespace {

using Colour = testing_support::VtermScreen::Colour;
using testing_support::VtermScreen;

// The buffer fits exactly "#RRGGBB" and its terminating null, which holds as long as each channel
// is within 0 to 255.
std::string hex(host::Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
  return text;
}

// The colour a VGA display shows for what the terminal holds. The 16 indexed colours are the
// program's PC colours in ANSI order (red is ANSI 1 but PC 4); the terminal's own defaults are
// the PC's start colours, light grey on black.
std::string css_colour(const Colour& colour, bool foreground) {
  switch (colour.kind) {
    case Colour::Kind::rgb:
      return hex(host::Rgb{colour.red, colour.green, colour.blue});
    case Colour::Kind::indexed:
      // The loop searches for the PC colour whose ANSI number matches, then adds 8 for the bright
      // half. Index 9, for example, gives 9 % 8 = 1, which PC colour 4 matches, so the result is
      // vga_rgb(12). An index of 16 or more takes the default colour below.
      if (colour.index < 16) {
        for (int pc = 0; pc < 8; ++pc) {
          if (host::ansi_of(pc) == colour.index % 8)
            return hex(host::vga_rgb(pc + (colour.index >= 8 ? 8 : 0)));
        }
      }
      break;
    case Colour::Kind::terminal_default:
      break;
  }
  return hex(host::vga_rgb(foreground ? 7 : 0));
}

struct CellLook {
  std::string text;  // UTF-8; " " for a blank
  std::string foreground;
  std::string background;
};

CellLook look(const VtermScreen& screen, int row, int column) {
  CellLook cell{screen.text(row, column), css_colour(screen.foreground(row, column), true),
                css_colour(screen.background(row, column), false)};
  // Swapping after both colours are resolved makes reverse work on defaults too: light grey on
  // black becomes black on light grey.
  if (screen.reverse(row, column)) std::swap(cell.foreground, cell.background);
  return cell;
}

// Quotes pass through unchanged, so this suits element content, as used here, but not attribute
// values.
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out.push_back(c);
    }
  }
}

std::string number(int value) {
  return std::to_string(value);
}

}  // namespace

std::string svg_picture(const VtermScreen& screen, std::string_view title) {
  const int width = screen.columns() * cell_width;
  const int height = screen.rows() * cell_height;
  const std::string black = hex(host::vga_rgb(0));
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
         number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\">\n";
  out += "<title>";
  append_escaped(out, title);
  out += "</title>\n";
  out += "<rect width=\"" + number(width) + "\" height=\"" + number(height) + "\" fill=\"" + black + "\"/>\n";

  std::vector<std::vector<CellLook>> cells(static_cast<std::size_t>(screen.rows()));
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column)
      cells[row - 1].push_back(look(screen, row, column));
  }

  // Backgrounds other than black, one rectangle per run.
  for (int row = 0; row < screen.rows(); ++row) {
    const auto& line = cells[static_cast<std::size_t>(row)];
    // `end` starts one past `start`, so each turn moves forward by at least one cell.
    for (int start = 0; start < screen.columns();) {
      int end = start + 1;
      while (end < screen.columns() && line[end].background == line[start].background) ++end;
      if (line[start].background != black) {
        out += "<rect x=\"" + number(start * cell_width) + "\" y=\"" + number(row * cell_height) +
               "\" width=\"" + number((end - start) * cell_width) + "\" height=\"" + number(cell_height) +
               "\" fill=\"" + line[start].background + "\"/>\n";
      }
      start = end;
    }
  }

  // The glyphs: each row one text, each run of one colour a tspan. Every glyph is placed on its
  // cell, so that the grid holds whatever the font's widths.
  out +=
      "<g font-family=\"'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, monospace\" font-size=\"15\""
      " xml:space=\"preserve\">\n";
  for (int row = 0; row < screen.rows(); ++row) {
    const auto& line = cells[static_cast<std::size_t>(row)];
    std::string spans;
    for (int start = 0; start < screen.columns();) {
      if (line[start].text == " ") {
        ++start;
        continue;
      }
      // Blanks show no foreground, so they join a run whatever their colour, and `last_glyph` then
      // trims those at its end. With a red A, a blank and a green C in columns 0 to 2, the scan
      // stops at 2, `last_glyph` stays 0 and the run is just A.
      int end = start + 1;
      int last_glyph = start;
      while (end < screen.columns() &&
             (line[end].text == " " || line[end].foreground == line[start].foreground)) {
        if (line[end].text != " ") last_glyph = end;
        ++end;
      }
      end = last_glyph + 1;
      // Blanks inside the run get an x and a character as well, which keeps the list of positions
      // in step with the text.
      std::string xs;
      std::string text;
      for (int column = start; column < end; ++column) {
        if (!xs.empty()) xs.push_back(' ');
        xs += number(column * cell_width);
        append_escaped(text, line[column].text);
      }
      spans += "<tspan x=\"" + xs + "\" fill=\"" + line[start].foreground + "\">" + text + "</tspan>";
      start = end;
    }
    // The y of a text is its baseline, 12 pixels below the top of the cell: 12 for row 0, 28 for
    // row 1.
    if (!spans.empty()) out += "<text y=\"" + number(row * cell_height + 12) + "\">" + spans + "</text>\n";
  }
  out += "</g>\n";

  if (screen.cursor_visible()) {
    const int row = screen.cursor_row() - 1;
    const int column = screen.cursor_column() - 1;
    // Taken from the grid, so on a reversed cell the cursor has the swapped colour. The cursor
    // position must lie within the screen, as the indexes are not checked.
    const std::string colour =
        cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].foreground;
    int x = column * cell_width, y = row * cell_height, w = cell_width, h = cell_height;
    switch (screen.cursor_shape()) {
      case VtermScreen::CursorShape::underline:
        y += cell_height - 2;
        h = 2;
        break;
      case VtermScreen::CursorShape::bar:
        w = 2;
        break;
      case VtermScreen::CursorShape::block:
        break;
    }
    out += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) + "\" height=\"" +
           number(h) + "\" fill=\"" + colour + "\"/>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace screenshots
