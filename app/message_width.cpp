#include "app/message_width.hpp"

#include <optional>

namespace app {

namespace {

constexpr std::string_view continuation_indent = "  ";

bool continues_character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// One line (no line break in it) fitted to `columns`, each part after the first indented.
std::string fit_line(std::string_view line, std::size_t columns) {
  std::string fitted;
  std::size_t indent = 0;
  while (true) {
    // The blanks at which the line may break, the last outside quotes and the last of all, while
    // the part before them fits; and the first blank behind, for a part that cannot fit.
    std::optional<std::size_t> outside_quotes;
    std::optional<std::size_t> any_blank;
    std::optional<std::size_t> first_behind;
    std::size_t width = indent;
    bool quoted = false;
    bool fits = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\'') quoted = !quoted;
      if (continues_character(c)) continue;
      if (c == ' ' && i > 0) {
        if (width <= columns) {
          any_blank = i;
          if (!quoted) outside_quotes = i;
        } else if (!first_behind) {
          first_behind = i;
        }
      }
      ++width;
      if (width > columns) fits = false;
    }
    if (fits) break;
    const std::optional<std::size_t> at = outside_quotes ? outside_quotes
                                          : any_blank    ? any_blank
                                                         : first_behind;
    if (!at) break;
    std::string_view part = line.substr(0, *at);
    while (part.ends_with(' ')) part.remove_suffix(1);
    fitted += part;
    fitted += '\n';
    fitted += continuation_indent;
    indent = continuation_indent.size();
    line.remove_prefix(*at);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  fitted += line;
  return fitted;
}

}  // namespace

std::string fit_to_width(std::string_view text, std::size_t columns) {
  std::string fitted;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    fitted += fit_line(text.substr(0, end), columns);
    if (end == std::string_view::npos) break;
    fitted += '\n';
    text.remove_prefix(end + 1);
  }
  return fitted;
}

}  // namespace app
