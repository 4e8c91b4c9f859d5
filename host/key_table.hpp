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

// The keyboard protocol's own key codes (`CSI code ; modifiers u`) that name keys with no character:
// the numeric keypad from 57399 (its digits and operators with Num Lock on, then its navigation keys,
// which give what the grey keys give), the lock keys, Print Screen, Pause and the modifiers alone.
namespace key_code {
constexpr std::uint32_t caps_lock = 57358;
constexpr std::uint32_t scroll_lock = 57359;
constexpr std::uint32_t num_lock = 57360;
constexpr std::uint32_t print_screen = 57361;
constexpr std::uint32_t pause = 57362;
constexpr std::uint32_t keypad_zero = 57399;  // to keypad_zero + 9, the digits
constexpr std::uint32_t keypad_decimal = 57409;
constexpr std::uint32_t keypad_divide = 57410;
constexpr std::uint32_t keypad_multiply = 57411;
constexpr std::uint32_t keypad_subtract = 57412;
constexpr std::uint32_t keypad_add = 57413;
constexpr std::uint32_t keypad_enter = 57414;
constexpr std::uint32_t keypad_separator = 57416;
constexpr std::uint32_t keypad_left = 57417;
constexpr std::uint32_t keypad_right = 57418;
constexpr std::uint32_t keypad_up = 57419;
constexpr std::uint32_t keypad_down = 57420;
constexpr std::uint32_t keypad_page_up = 57421;
constexpr std::uint32_t keypad_page_down = 57422;
constexpr std::uint32_t keypad_home = 57423;
constexpr std::uint32_t keypad_end = 57424;
constexpr std::uint32_t keypad_insert = 57425;
constexpr std::uint32_t keypad_delete = 57426;
constexpr std::uint32_t keypad_begin = 57427;
constexpr std::uint32_t first_modifier = 57441;  // left Shift ... ISO level 5 shift
constexpr std::uint32_t last_modifier = 57454;
}  // namespace key_code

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
// Escape) or one of the protocol's own codes (`key_code`). std::nullopt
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
