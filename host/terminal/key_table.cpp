#include "host/terminal/key_table.hpp"

#include <algorithm>
#include <array>
#include <span>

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

// How many of the sorted sequences differ from the one before: each sequence once.
constexpr std::size_t unique_sequence_count = [] {
  std::size_t count = 0;
  for (std::size_t at = 0; at < sorted_sequences.size(); ++at)
    count += at == 0 || sorted_sequences[at].bytes.view() != sorted_sequences[at - 1].bytes.view();
  return count;
}();

// The sequences in the order of their bytes, each once: where two forms have the same bytes, the
// first listed counts.
constexpr std::array<SequenceEntry, unique_sequence_count> sequences = [] {
  std::array<SequenceEntry, unique_sequence_count> unique{};
  std::size_t next = 0;
  for (std::size_t at = 0; at < sorted_sequences.size(); ++at) {
    if (at == 0 || sorted_sequences[at].bytes.view() != sorted_sequences[at - 1].bytes.view())
      unique[next++] = sorted_sequences[at];
  }
  return unique;
}();

// No short form begins a sequence's bytes, nor the other way round, so that looking up the two
// tables side by side finds what one merged table would: every sequence is longer than two bytes and
// begins with Escape and `[`, `O` or Escape, which no short form does.
constexpr bool sequences_apart_from_short_forms = [] {
  for (const SequenceEntry& sequence : sequences) {
    const std::string_view bytes = sequence.bytes.view();
    if (bytes.size() <= 2 || bytes[0] != '\x1b' || (bytes[1] != '[' && bytes[1] != 'O' && bytes[1] != '\x1b'))
      return false;
  }
  return true;
}();
static_assert(sequences_apart_from_short_forms);

// The length of the longest sequence.
constexpr std::size_t longest_sequence = [] {
  std::size_t longest = 0;
  for (const SequenceEntry& sequence : sequences) longest = std::max(longest, sequence.bytes.view().size());
  return longest;
}();

// What one sorted table says of the bytes: whether it holds them, and whether it holds an entry that
// they begin and that is longer.
template <typename Table, typename BytesOf>
std::pair<bool, bool> exact_and_longer(const Table& table, BytesOf bytes_of, std::string_view bytes) {
  auto at = std::lower_bound(table.begin(), table.end(), bytes,
                             [&](const auto& entry, std::string_view key) { return bytes_of(entry) < key; });
  const bool exact = at != table.end() && bytes_of(*at) == bytes;
  if (exact) ++at;
  return {exact, at != table.end() && bytes_of(*at).starts_with(bytes)};
}

constexpr auto sequence_bytes = [](const SequenceEntry& entry) { return entry.bytes.view(); };
constexpr auto short_form_bytes = [](const KeyTable::ShortForm& entry) { return entry.view(); };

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
  // What depends on the terminal's erase character is listed in the order of its precedence: where
  // two forms have the same bytes, the first listed counts.
  std::size_t listed = 0;
  auto add = [this, &listed](std::string_view bytes, console::Keystroke key) {
    ShortForm& form = short_forms_[listed++];
    form.size = static_cast<std::uint8_t>(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at) form.bytes[at] = bytes[at];
    form.key = key;
  };

  // Single bytes that need a rule; every other byte below 128 is the character of its code.
  // The erase character comes from termios rather than terminfo: the terminfo backspace entry is
  // unreliable, and the terminal's own setting says what its Backspace key sends.
  const char erase = static_cast<char>(erase_character);
  if (usable_erase_character(erase_character)) add(std::string_view(&erase, 1), Keystroke::character(8));
  // Ctrl-2 and Ctrl-Space: the PC's Ctrl-2.
  add(std::string_view("\0", 1), Keystroke::extended(console::scan::ctrl_2));
  // Backspace where it sends ^H, and Ctrl-H.
  add("\x08", Keystroke::character(8));
  // When not the erase character: the PC's Ctrl-Backspace.
  add("\x7F", Keystroke::character(127));

  // Escape and a byte: Alt with a key. Escape with [, O, P or ] begins a sequence, and so does a
  // second Escape (rxvt's Alt with a cursor key); the decoder decides them by their ends.
  for (int byte = 0; byte < 0x80; ++byte) {
    if (byte == '[' || byte == 'O' || byte == 'P' || byte == ']' || byte == 0x1B) continue;
    const char pair[2] = {'\x1b', static_cast<char>(byte)};
    add(std::string_view(pair, 2), alt_with_byte(static_cast<std::uint8_t>(byte), erase_character));
  }
  // Sorted by bytes, the first listed of equal ones first, then each once. Escape and a byte come in
  // the order of their bytes already and only the single bytes move, so a sort by insertion, which
  // keeps equal ones in their order, takes a step or two for each.
  const auto end = short_forms_.begin() + static_cast<std::ptrdiff_t>(listed);
  for (auto next = short_forms_.begin() + 1; next < end; ++next) {
    for (auto at = next; at != short_forms_.begin() && at->view() < (at - 1)->view(); --at)
      std::iter_swap(at, at - 1);
  }
  const auto unique_end = std::unique(
      short_forms_.begin(), end, [](const ShortForm& a, const ShortForm& b) { return a.view() == b.view(); });
  short_form_count_ = static_cast<std::size_t>(unique_end - short_forms_.begin());

  for (std::size_t at = 0; at < short_form_count_; ++at)
    first_bytes_[static_cast<std::uint8_t>(short_forms_[at].bytes[0])] = true;
  first_bytes_[0x1B] = true;  // every sequence's
}

std::vector<KeyEntry> KeyTable::entries() const {
  std::vector<KeyEntry> all;
  all.reserve(short_form_count_ + sequences.size());
  for (std::size_t at = 0; at < short_form_count_; ++at)
    all.push_back(KeyEntry{std::string(short_forms_[at].view()), short_forms_[at].key});
  for (const SequenceEntry& sequence : sequences)
    all.push_back(KeyEntry{std::string(sequence.bytes.view()), sequence.key});
  std::sort(all.begin(), all.end(), [](const KeyEntry& a, const KeyEntry& b) { return a.bytes < b.bytes; });
  return all;
}

KeyMatch KeyTable::lookup(std::string_view bytes) const {
  if (bytes.empty()) return KeyMatch{KeyMatch::Kind::partial, 0, {}};
  if (!first_bytes_[static_cast<std::uint8_t>(bytes[0])]) return KeyMatch{};  // typed text, mostly
  const std::span<const ShortForm> short_forms(short_forms_.data(), short_form_count_);
  if (exact_and_longer(short_forms, short_form_bytes, bytes).second ||
      exact_and_longer(sequences, sequence_bytes, bytes).second) {
    return KeyMatch{KeyMatch::Kind::partial, 0, {}};
  }
  // The longest entry that begins the bytes: a short form is at most two bytes long.
  for (std::size_t length = std::min(bytes.size(), longest_sequence); length > 2; --length) {
    const std::string_view head = bytes.substr(0, length);
    auto exact = std::lower_bound(
        sequences.begin(), sequences.end(), head,
        [](const SequenceEntry& entry, std::string_view key) { return entry.bytes.view() < key; });
    if (exact != sequences.end() && exact->bytes.view() == head)
      return KeyMatch{KeyMatch::Kind::complete, length, exact->key};
  }
  for (std::size_t length = std::min<std::size_t>(bytes.size(), 2); length > 0; --length) {
    const std::string_view head = bytes.substr(0, length);
    auto exact =
        std::lower_bound(short_forms.begin(), short_forms.end(), head,
                         [](const ShortForm& entry, std::string_view key) { return entry.view() < key; });
    if (exact != short_forms.end() && exact->view() == head)
      return KeyMatch{KeyMatch::Kind::complete, length, exact->key};
  }
  return KeyMatch{};
}

}  // namespace host
