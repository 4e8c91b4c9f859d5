#pragma once
// The keys a terminal sends, as a table of byte sequences and the PC keystrokes they stand for: the
// terminals' dialects (xterm, VTE, rxvt, the Linux console, tmux and screen) of the keys of
// host/pc_keyboard.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/keystroke.hpp"
#include "host/pc/pc_keyboard.hpp"

namespace host {

// Escape followed by a byte: Alt with the key that sends the byte. Escape then Ctrl-C, which is how
// terminals send Ctrl-Alt-C, stands in for Ctrl-Break, which they cannot send.
console::Keystroke alt_with_byte(std::uint8_t byte, std::uint8_t erase_character);

struct KeyEntry {
  std::string bytes;
  console::Keystroke key;
};

// The outcome of looking up the bytes held so far.
struct KeyMatch {
  enum class Kind : std::uint8_t {
    complete,  // an entry begins the bytes, and no longer entry could still be under way
    partial,   // the bytes are the start of a longer entry: more bytes may complete it
    none,      // no entry begins the bytes
  };
  Kind kind = Kind::none;
  std::size_t length = 0;  // complete: how many bytes the key takes
  console::Keystroke key{};
};

// Every byte sequence that names a PC key: the single control bytes that need a rule (byte 0, the
// erase character), Escape with a byte (Alt keys), and the cursor, editing, function and keypad keys
// in the xterm, VTE, rxvt, Linux console and tmux/screen forms, with their modifiers.
//
// Two sorted tables are looked up side by side: the sequences, which do not depend on the terminal
// and are made while the program is compiled, and the short forms that the erase character decides,
// made here. No byte sequence is in both (every sequence begins with Escape and `[`, `O` or a second
// Escape, which no short form does), so looking up both is looking up the one table they would make.
class KeyTable {
 public:
  // `erase_character` is the terminal's erase character (termios VERASE): it is Backspace.
  explicit KeyTable(std::uint8_t erase_character);

  KeyMatch lookup(std::string_view bytes) const;
  // Every entry of both tables, sorted by bytes, each sequence once: what the tests walk to decode
  // every sequence of the table. Made on each call.
  std::vector<KeyEntry> entries() const;

  // A form that the erase character decides: one byte, or Escape and a byte.
  struct ShortForm {
    std::array<char, 2> bytes{};
    std::uint8_t size = 0;
    console::Keystroke key{};
    std::string_view view() const { return {bytes.data(), size}; }
  };
  // Four single bytes and Escape with each of the 123 bytes below 128 that begin no sequence.
  static constexpr std::size_t short_form_capacity = 4 + 0x80;

 private:
  std::array<ShortForm, short_form_capacity> short_forms_{};
  std::size_t short_form_count_ = 0;
  std::array<bool, 256> first_bytes_{};  // the bytes that begin an entry
};

// Whether the terminal's erase character is one the decoder can take as Backspace: a control byte
// other than 0 (which switches the erase character off) and other than Escape.
bool usable_erase_character(std::uint8_t erase_character);

}  // namespace host
