#include "host/windows/pure/command_line_words.hpp"

namespace host {

namespace {

bool is_blank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// The program's name: up to the first blank, or, where it begins with a quote, up to the next
// quote; backslashes are path separators there and nothing else.
std::size_t end_of_program_name(std::wstring_view line) {
  std::size_t at = 0;
  bool quoted = false;
  for (; at < line.size(); ++at) {
    if (line[at] == L'"') {
      quoted = !quoted;
    } else if (is_blank(line[at]) && !quoted) {
      break;
    }
  }
  return at;
}

}  // namespace

std::vector<std::wstring> command_line_words(std::wstring_view line) {
  std::vector<std::wstring> words;
  std::size_t at = end_of_program_name(line);
  while (true) {
    while (at < line.size() && is_blank(line[at])) ++at;
    if (at == line.size()) break;
    std::wstring word;
    bool quoted = false;
    while (at < line.size() && (quoted || !is_blank(line[at]))) {
      const wchar_t c = line[at];
      if (c == L'\\') {
        std::size_t backslashes = 0;
        while (at < line.size() && line[at] == L'\\') {
          ++backslashes;
          ++at;
        }
        if (at == line.size() || line[at] != L'"') {
          word.append(backslashes, L'\\');
          continue;
        }
        // Backslashes before a quote: each pair is one backslash, and an odd one makes the quote
        // a character of the argument, unless the quote ends it.
        word.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 0) continue;  // the quote opens or closes a quoted part
        const bool ends_argument = at + 1 == line.size() || is_blank(line[at + 1]);
        if (ends_argument) {
          word += L'\\';
          quoted = false;
        } else {
          word += L'"';
        }
        ++at;
        continue;
      }
      if (c == L'"') {
        // Within quotes, two quotes are one quote character, and the quoted part goes on.
        if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
          word += L'"';
          at += 2;
          continue;
        }
        quoted = !quoted;
        ++at;
        continue;
      }
      word += c;
      ++at;
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace host
