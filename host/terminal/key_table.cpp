#include "host/terminal/key_table.hpp"

#include <algorithm>
#include <array>

namespace host {

namespace {

using console::Keystroke;

// The keys that terminals send as sequences. A letter gives `CSI letter` and `SS3 letter`, a number
// gives `CSI number ~`; each with xterm's modifiers (`CSI 1;5D`, `CSI 15;2~`) and, for the numbers,
// rxvt's suffixes ($ Shift, ^ Ctrl, @ Ctrl-Shift).
struct SequenceKey {
  PcKey key;
  char letter;                // 0: none
  int number;                 // 0: none
  int rxvt_number;            // rxvt's own number for Home (7) and End (8); 0: none
  std::string_view own_form;  // a further form without modifiers: the Linux console's
};
constexpr std::string_view csi = "\x1b[";
constexpr std::string_view ss3 = "\x1bO";

constexpr SequenceKey sequence_keys[] = {
    {pc_key::up, 'A', 0, 0, ""},
    {pc_key::down, 'B', 0, 0, ""},
    {pc_key::right, 'C', 0, 0, ""},
    {pc_key::left, 'D', 0, 0, ""},
    {pc_key::keypad_5, 'E', 0, 0, "\x1b[G"},
    {pc_key::home, 'H', 1, 7, ""},
    {pc_key::end, 'F', 4, 8, ""},
    {pc_key::insert, 0, 2, 0, ""},
    {pc_key::del, 0, 3, 0, ""},
    {pc_key::page_up, 0, 5, 0, ""},
    {pc_key::page_down, 0, 6, 0, ""},
    {pc_key::function(1), 'P', 11, 0, "\x1b[[A"},
    {pc_key::function(2), 'Q', 12, 0, "\x1b[[B"},
    {pc_key::function(3), 'R', 13, 0, "\x1b[[C"},
    {pc_key::function(4), 'S', 14, 0, "\x1b[[D"},
    {pc_key::function(5), 0, 15, 0, "\x1b[[E"},
    {pc_key::function(6), 0, 17, 0, ""},
    {pc_key::function(7), 0, 18, 0, ""},
    {pc_key::function(8), 0, 19, 0, ""},
    {pc_key::function(9), 0, 20, 0, ""},
    {pc_key::function(10), 0, 21, 0, ""},
    // rxvt's and the Linux console's Shift-F1 and Shift-F2 send the same as F11 and F12 (23 and 24);
    // those numbers are F11 and F12 here.
    {pc_key::function(11), 0, 23, 0, ""},
    {pc_key::function(12), 0, 24, 0, ""},
};

// rxvt and the Linux console send Shift-F3 to Shift-F10 as the numbers of F13 to F20.
constexpr int shifted_function_numbers[] = {25, 26, 28, 29, 31, 32, 33, 34};

// The keypad in application mode (DECKPAM): SS3 and a letter.
struct KeypadForm {
  char final;
  std::size_t keypad_index;  // into pc_key::keypad
};
constexpr KeypadForm keypad_application_forms[] = {
    {'p', 0}, {'q', 1},  {'r', 2},  {'s', 3},  {'t', 4},  {'u', 5},  {'v', 6},  {'w', 7},  {'x', 8},
    {'y', 9}, {'n', 10}, {'o', 11}, {'j', 12}, {'m', 13}, {'k', 14}, {'M', 15}, {'X', 16}, {'l', 17},
};

// The bytes of one form, held in place so that the forms can be listed while the program is compiled.
// The longest is Escape before a sequence of seven bytes (`CSI 15;8~`).
class FormBytes {
 public:
  constexpr FormBytes() = default;
  constexpr explicit FormBytes(std::string_view text) { *this << text; }

  constexpr FormBytes& operator<<(std::string_view text) {
    for (char c : text) bytes_.at(size_++) = c;  // at(): a longer form stops the compilation
    return *this;
  }
  constexpr FormBytes& operator<<(char c) { return *this << std::string_view(&c, 1); }
  constexpr FormBytes& operator<<(unsigned number) {
    if (number >= 10) *this << number / 10;
    return *this << static_cast<char>('0' + number % 10);
  }
  constexpr FormBytes& operator<<(int number) { return *this << static_cast<unsigned>(number); }

  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  // The bytes as two numbers whose order is the bytes' order: the first eight bytes and the rest,
  // the first byte highest, zeros behind the end. No form holds a zero byte, so a form that begins
  // another sorts before it, as a string does.
  constexpr std::pair<std::uint64_t, std::uint64_t> sort_key() const {
    std::uint64_t high = 0, low = 0;
    for (std::size_t at = 0; at < 8; ++at) high = high << 8 | static_cast<std::uint8_t>(bytes_[at]);
    for (std::size_t at = 8; at < 16; ++at)
      low = low << 8 | (at < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at]) : 0);
    return {high, low};
  }

 private:
  std::array<char, 10> bytes_{};
  std::size_t size_ = 0;
};

// Calls `add(bytes, key, modifiers)` for each form of a key that terminals send as a sequence, in
// the order of their precedence: where two forms have the same bytes, the first one counts.
template <typename Add>
constexpr void for_each_sequence_form(Add&& add) {
  for (const SequenceKey& key : sequence_keys) {
    for (unsigned parameter = 1; parameter <= 8; ++parameter) {
      const unsigned modifiers = parameter - 1;
      if (key.letter != 0) {
        if (parameter == 1) {
          add(FormBytes(csi) << key.letter, key.key, 0);
          add(FormBytes(ss3) << key.letter, key.key, 0);
        }
        add(FormBytes(csi) << "1;" << parameter << key.letter, key.key, modifiers);
        // Older VTE and xterm put the modifiers into the SS3 form.
        add(FormBytes(ss3) << "1;" << parameter << key.letter, key.key, modifiers);
        if (parameter > 1) add(FormBytes(ss3) << parameter << key.letter, key.key, modifiers);
      }
      for (int number : {key.number, key.rxvt_number}) {
        if (number == 0) continue;
        if (parameter == 1) add(FormBytes(csi) << number << '~', key.key, 0);
        add(FormBytes(csi) << number << ';' << parameter << '~', key.key, modifiers);
      }
    }
    for (int number : {key.number, key.rxvt_number}) {
      if (number == 0) continue;
      add(FormBytes(csi) << number << '$', key.key, modifier::shift);
      add(FormBytes(csi) << number << '^', key.key, modifier::ctrl);
      add(FormBytes(csi) << number << '@', key.key, modifier::ctrl | modifier::shift);
    }
    if (!key.own_form.empty()) add(FormBytes(key.own_form), key.key, 0);
  }
  // rxvt: Shift with the arrows is CSI and a small letter, Ctrl with them SS3 and a small letter.
  constexpr std::pair<char, PcKey> rxvt_arrows[] = {
      {'a', pc_key::up}, {'b', pc_key::down}, {'c', pc_key::right}, {'d', pc_key::left}};
  for (const auto& [letter, key] : rxvt_arrows) {
    add(FormBytes(csi) << letter, key, modifier::shift);
    add(FormBytes(ss3) << letter, key, modifier::ctrl);
  }
  for (int index = 0; index < 8; ++index) {
    const int number = shifted_function_numbers[index];
    add(FormBytes(csi) << number << '~', pc_key::function(3 + index), modifier::shift);
    add(FormBytes(csi) << number << '^', pc_key::function(3 + index), modifier::ctrl | modifier::shift);
  }
  add(FormBytes(csi) << 'Z', pc_key::tab, modifier::shift);
  for (const KeypadForm& form : keypad_application_forms) {
    add(FormBytes(ss3) << form.final, pc_key::keypad[form.keypad_index], 0);
  }
}

// A form of the table of sequences with its key.
struct SequenceEntry {
  FormBytes bytes;
  Keystroke key;
};

// Every form listed above, and each again behind Escape, which is how rxvt and screen send Alt with
// them.
constexpr std::size_t sequence_entry_count = [] {
  std::size_t count = 0;
  for_each_sequence_form([&count](const FormBytes&, const PcKey&, unsigned) { count += 2; });
  return count;
}();

// The sequences sorted by their bytes, the first listed of equal ones first: made while the program
// is compiled, since they do not depend on the terminal, and making them at run time would cost every
// start-up about a third of a millisecond.
constexpr std::array<SequenceEntry, sequence_entry_count> sorted_sequences = [] {
  std::array<SequenceEntry, sequence_entry_count> listed{};
  std::size_t next = 0;
  for_each_sequence_form([&listed, &next](const FormBytes& bytes, const PcKey& key, unsigned modifiers) {
    listed[next++] = SequenceEntry{bytes, key.with(modifiers)};
    listed[next++] = SequenceEntry{FormBytes("\x1b") << bytes.view(), key.with(modifiers | modifier::alt)};
  });
  // Sorted by place in the list, compared by bytes as two numbers: the compiler's budget for a
  // constant evaluation (clang's steps) does not stretch to comparing strings in a sort of a thousand.
  std::array<std::uint16_t, sequence_entry_count> order{};
  for (std::size_t at = 0; at < order.size(); ++at) order[at] = static_cast<std::uint16_t>(at);
  std::array<std::pair<std::uint64_t, std::uint64_t>, sequence_entry_count> keys{};
  for (std::size_t at = 0; at < keys.size(); ++at) {
    // The keys' order is the bytes' order only for forms without a zero byte: one with it would
    // stop the compilation here.
    if (listed[at].bytes.view().find('\0') != std::string_view::npos) throw "a sequence with a zero byte";
    keys[at] = listed[at].bytes.sort_key();
  }
  std::sort(order.begin(), order.end(), [&keys](std::uint16_t a, std::uint16_t b) {
    return keys[a] < keys[b] || (keys[a] == keys[b] && a < b);
  });
  std::array<SequenceEntry, sequence_entry_count> sorted{};
  for (std::size_t at = 0; at < sorted.size(); ++at) sorted[at] = listed[order[at]];
  return sorted;
}();

}  // namespace

bool usable_erase_character(std::uint8_t erase_character) {
  return erase_character != 0 && erase_character != 0x1B &&
         (erase_character < 0x20 || erase_character == 0x7F);
}

console::Keystroke alt_with_byte(std::uint8_t byte, std::uint8_t erase_character) {
  // A control byte is Ctrl with its letter, and the Escape before it adds Alt: Escape and Ctrl-C
  // (byte 3) is Ctrl-Alt-C, the stand-in for Ctrl-Break.
  if (byte >= 1 && byte <= 26 && is_break_stand_in('a' + byte - 1u, modifier::ctrl | modifier::alt)) {
    return Keystroke::ctrl_break();
  }
  if (usable_erase_character(erase_character) && byte == erase_character) return pc_key::backspace.with_alt;
  switch (byte) {
    case 0x00:  // Ctrl-2
      return key_of_character('2')->key.with_alt;
    case 0x1C:  // Ctrl-Backslash
      return key_of_character('\\')->key.with_alt;
    case 0x1D:  // Ctrl-]
      return key_of_character(']')->key.with_alt;
    case 0x1E:  // Ctrl-6
      return key_of_character('6')->key.with_alt;
    case 0x1F:  // Ctrl-minus
      return key_of_character('-')->key.with_alt;
    default:
      break;
  }
  // Backspace, Tab, Enter and Escape before the letters whose Ctrl sends the same byte (Ctrl-H,
  // Ctrl-I, Ctrl-M, Ctrl-[): with Alt they are the likelier keys.
  if (auto key = key_of_character(byte)) return key->key.with_alt;
  if (byte >= 0x01 && byte <= 0x1A) return pc_key::letter(static_cast<char>('a' + byte - 1)).with_alt;
  return Keystroke::not_delivered();
}

KeyTable::KeyTable(std::uint8_t erase_character) {
  // What depends on the terminal's erase character is listed here, before the sequences, and so
  // takes precedence over them where the bytes are the same.
  std::vector<KeyEntry> listed;
  listed.reserve(4 + 0x80);
  auto add = [&listed](std::string bytes, console::Keystroke key) {
    listed.push_back(KeyEntry{std::move(bytes), key});
  };

  // Single bytes that need a rule; every other byte below 128 is the character of its code.
  // The erase character comes from termios rather than terminfo: the terminfo backspace entry is
  // unreliable, and the terminal's own setting says what its Backspace key sends.
  if (usable_erase_character(erase_character))
    add(std::string(1, static_cast<char>(erase_character)), Keystroke::character(8));
  // Ctrl-2 and Ctrl-Space: the PC's Ctrl-2.
  add(std::string(1, '\0'), Keystroke::extended(console::scan::ctrl_2));
  // Backspace where it sends ^H, and Ctrl-H.
  add(std::string(1, '\x08'), Keystroke::character(8));
  // When not the erase character: the PC's Ctrl-Backspace.
  add(std::string(1, '\x7F'), Keystroke::character(127));

  // Escape and a byte: Alt with a key. Escape with [, O, P or ] begins a sequence, and so does a
  // second Escape (rxvt's Alt with a cursor key); the decoder decides them by their ends.
  for (int byte = 0; byte < 0x80; ++byte) {
    if (byte == '[' || byte == 'O' || byte == 'P' || byte == ']' || byte == 0x1B) continue;
    add(std::string{'\x1b', static_cast<char>(byte)},
        alt_with_byte(static_cast<std::uint8_t>(byte), erase_character));
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const KeyEntry& a, const KeyEntry& b) { return a.bytes < b.bytes; });

  // Both lists merged in the order of their bytes, each sequence once: the first listed counts.
  entries_.reserve(listed.size() + sorted_sequences.size());
  auto take = [this](std::string_view bytes, console::Keystroke key) {
    if (!entries_.empty() && entries_.back().bytes == bytes) return;
    entries_.push_back(KeyEntry{std::string(bytes), key});
  };
  auto here = listed.begin();
  for (const SequenceEntry& sequence : sorted_sequences) {
    for (; here != listed.end() && here->bytes <= sequence.bytes.view(); ++here) take(here->bytes, here->key);
    take(sequence.bytes.view(), sequence.key);
  }
  for (; here != listed.end(); ++here) take(here->bytes, here->key);

  for (const KeyEntry& entry : entries_) {
    longest_ = std::max(longest_, entry.bytes.size());
    first_bytes_[static_cast<std::uint8_t>(entry.bytes[0])] = true;
  }
}

KeyMatch KeyTable::lookup(std::string_view bytes) const {
  if (bytes.empty()) return KeyMatch{KeyMatch::Kind::partial, 0, {}};
  if (!first_bytes_[static_cast<std::uint8_t>(bytes[0])]) return KeyMatch{};  // typed text, mostly
  auto by_bytes = [](const KeyEntry& entry, std::string_view key) {
    return std::string_view(entry.bytes) < key;
  };
  auto at = std::lower_bound(entries_.begin(), entries_.end(), bytes, by_bytes);
  if (at != entries_.end() && at->bytes == bytes) ++at;
  if (at != entries_.end() && std::string_view(at->bytes).starts_with(bytes)) {
    return KeyMatch{KeyMatch::Kind::partial, 0, {}};
  }
  // The longest entry that begins the bytes.
  for (std::size_t length = std::min(bytes.size(), longest_); length > 0; --length) {
    const std::string_view head = bytes.substr(0, length);
    auto exact = std::lower_bound(entries_.begin(), entries_.end(), head, by_bytes);
    if (exact != entries_.end() && exact->bytes == head)
      return KeyMatch{KeyMatch::Kind::complete, length, exact->key};
  }
  return KeyMatch{};
}

}  // namespace host
