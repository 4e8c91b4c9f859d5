/*
 * Turns fuzz bytes into terminal answers mixed with typed characters. One reader runs through the
 * whole program: a choice byte picks an answer or a character, and an answer draws further bytes
 * for its form and contents. Typed characters are also recorded separately.
 */
#include "fuzz/answer_stream.hpp"

namespace fuzzing {

namespace {

// Takes the next fuzz byte, 0 once they are used up.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool done() const { return at >= bytes.size(); }
  // The zeros let an answer begun on the last byte still be completed, terminator included.
  std::uint8_t next() { return done() ? 0 : bytes[at++]; }
};

std::string number(Reader& reader) {
  return std::to_string(reader.next() % 100);
}

// A text such as the strings carry: printable characters, the terminator's backslash among them.
std::string text(Reader& reader) {
  std::string out;
  // At most 11 characters, 0x20 to 0x7E, so no ESC or BEL ends the string early.
  for (std::size_t length = reader.next() % 12; length > 0; --length)
    out.push_back(static_cast<char>(0x20 + reader.next() % 0x5F));
  return out;
}

std::string answer(Reader& reader) {
  switch (reader.next() % 10) {
    case 0:
      return "\x1b[?" + number(reader) + ";" + number(reader) + "c";
    case 1:
      return "\x1b[?" + number(reader) + "c";
    case 2:
      return "\x1b[>" + number(reader) + ";" + number(reader) + ";" + number(reader) + "c";
    case 3:
      return "\x1b[?" + number(reader) + "u";
    case 4:
      return "\x1b[?2026;" + number(reader) + "$y";
    case 5:
      return "\x1bP>|" + text(reader) + "\x1b\\";
    case 6:
      return "\x1bP" + std::to_string(reader.next() % 2) + "$r" + text(reader) + "\x1b\\";
    case 7:
      return "\x1bP" + std::to_string(reader.next() % 2) + "+r" + text(reader) + "\x1b\\";
    case 8:
      return "\x1b]12;" + text(reader) + "\x1b\\";
    default:
      return "\x1b]" + number(reader) + ";" + text(reader) + "\x07";
  }
}

}  // namespace

AnswerStream build_answer_stream(std::span<const std::uint8_t> program, std::size_t byte_limit) {
  AnswerStream stream;
  Reader reader{program};
  // The limit is checked only between items, so the last answer may run past it.
  while (!reader.done() && stream.bytes.size() < byte_limit) {
    const std::uint8_t choice = reader.next();
    // Three quarters of the values give an answer; 0xC1 (193) types 'l' (193 % 26 = 11), 0xC0
    // (192) types '2'.
    if (choice < 0xC0) {
      stream.bytes += answer(reader);
    } else {
      // A letter or a digit: a key typed between the answers.
      const char typed = static_cast<char>((choice & 1) ? 'a' + choice % 26 : '0' + choice % 10);
      stream.bytes.push_back(typed);
      stream.typed.push_back(typed);
    }
  }
  return stream;
}

}  // namespace fuzzing
