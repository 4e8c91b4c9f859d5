#pragma once
// The keys a terminal sends, as a table of byte sequences and the PC keystrokes they stand for, and
// the PC keyboard itself: what each of its keys gives alone and with Shift, Ctrl or Alt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keystroke.hpp"

namespace host {

// Modifier bits as xterm and the keyboard protocol count them; both send 1 + the sum of the bits.
// The keyboard protocol adds hyper 16, meta 32, caps lock 64 and num lock 128.
namespace modifier {
constexpr unsigned shift = 1;
constexpr unsigned alt = 2;
constexpr unsigned ctrl = 4;
constexpr unsigned super = 8;  // xterm calls this bit meta
}  // namespace modifier

// One key of the PC keyboard and what the PC keyboard services give for it. They look at Alt first,
// then Ctrl, then Shift: Ctrl-Alt-X is Alt-X, Ctrl-Shift-F1 is Ctrl-F1.
struct PcKey {
  console::Keystroke plain;
  console::Keystroke shifted;
  console::Keystroke with_ctrl;
  console::Keystroke with_alt;

  constexpr console::Keystroke with(unsigned modifiers) const {
    if ((modifiers & modifier::alt) != 0) return with_alt;
    if ((modifiers & modifier::ctrl) != 0) return with_ctrl;
    if ((modifiers & modifier::shift) != 0) return shifted;
    return plain;
  }
};

// Function key F1 to F12 of the PC keyboard, for hosts that name keys by what they are (the Windows
// console's virtual-key codes) rather than by the bytes a terminal sends.
PcKey function_pc_key(int number);

// The keystroke of a key named by its code in the keyboard protocol (`CSI code ; modifiers u`) or in
// xterm's modifyOtherKeys report: the key's character (97 a, 13 Enter, 9 Tab, 127 Backspace, 27
// Escape) or one of the protocol's own codes (57399 to 57427 the keypad, 57362 Pause). std::nullopt
// where pressing the key puts nothing in the PC's queue at all (Shift or Num Lock alone).
// `modifiers` is the sum of the bits above, the report's number minus 1. Ctrl-Alt-C is Ctrl-Break,
// as it is on terminals without the protocol.
std::optional<console::Keystroke> keystroke_of_key_code(std::uint32_t code, unsigned modifiers);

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
  // Sorted by bytes, each sequence once.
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
