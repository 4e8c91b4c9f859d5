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
class KeyTable {
 public:
  // `erase_character` is the terminal's erase character (termios VERASE): it is Backspace.
  explicit KeyTable(std::uint8_t erase_character);

  KeyMatch lookup(std::string_view bytes) const;
  // Sorted by bytes, each sequence once: what the tests walk to decode every sequence of the table.
  const std::vector<KeyEntry>& entries() const { return entries_; }

 private:
  std::vector<KeyEntry> entries_;
  std::size_t longest_ = 0;              // the length of the longest entry
  std::array<bool, 256> first_bytes_{};  // the bytes that begin an entry
};

// Whether the terminal's erase character is one the decoder can take as Backspace: a control byte
// other than 0 (which switches the erase character off) and other than Escape.
bool usable_erase_character(std::uint8_t erase_character);

}  // namespace host
