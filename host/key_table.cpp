#include "host/key_table.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "host/cp437.hpp"

namespace host {

namespace {

using console::Keystroke;

constexpr Keystroke ch(int code) {
  return Keystroke::character(static_cast<std::uint8_t>(code));
}
constexpr Keystroke ext(int scan) {
  return Keystroke::extended(static_cast<std::uint8_t>(scan));
}
// A key that the PC keyboard services drop; `scan` is the code the enhanced keyboard would report
// for it, or 0 where it reports none.
constexpr Keystroke not_delivered(int scan = 0) {
  return Keystroke::not_delivered(static_cast<std::uint8_t>(scan));
}

// The grey editing and cursor keys of the enhanced keyboard; the numeric keypad's copies of them give
// the same codes. Shift changes nothing on the grey keys.
constexpr PcKey home_key{ext(71), ext(71), ext(119), not_delivered(151)};
constexpr PcKey up_key{ext(72), ext(72), not_delivered(141), not_delivered(152)};
constexpr PcKey page_up_key{ext(73), ext(73), ext(132), not_delivered(153)};
constexpr PcKey left_key{ext(75), ext(75), ext(115), not_delivered(155)};
constexpr PcKey right_key{ext(77), ext(77), ext(116), not_delivered(157)};
constexpr PcKey end_key{ext(79), ext(79), ext(117), not_delivered(159)};
constexpr PcKey down_key{ext(80), ext(80), not_delivered(145), not_delivered(160)};
constexpr PcKey page_down_key{ext(81), ext(81), ext(118), not_delivered(161)};
constexpr PcKey insert_key{ext(82), ext(82), not_delivered(146), not_delivered(162)};
constexpr PcKey delete_key{ext(83), ext(83), not_delivered(147), not_delivered(163)};
// The keypad's 5 with Num Lock off: the enhanced keyboard reports scan code 76, which is not delivered.
// Alt with a keypad key starts typing a character by its code, which a terminal cannot finish.
constexpr PcKey keypad_5_key{not_delivered(76), not_delivered(76), not_delivered(143), not_delivered()};

constexpr PcKey function_key(int number) {
  if (number == 11) return {ext(133), ext(135), ext(137), ext(139)};
  if (number == 12) return {ext(134), ext(136), ext(138), ext(140)};
  return {ext(58 + number), ext(83 + number), ext(93 + number), ext(103 + number)};
}

constexpr PcKey escape_key{ch(27), ch(27), ch(27), not_delivered(1)};
constexpr PcKey backspace_key{ch(8), ch(8), ch(127), not_delivered(14)};
constexpr PcKey tab_key{ch(9), ext(15), not_delivered(148), not_delivered(165)};
constexpr PcKey enter_key{ch(13), ch(13), ch(10), not_delivered(28)};

// The keys of the main block other than the letters, on the US layout that the PC keyboard services
// know: the character alone and with Shift, then what Ctrl and Alt give.
struct CharacterKey {
  char plain;
  char shifted;
  PcKey key;
};
constexpr CharacterKey character_keys[] = {
    {'1', '!', {ch('1'), ch('!'), not_delivered(), ext(120)}},
    {'2', '@', {ch('2'), ch('@'), ext(3), ext(121)}},
    {'3', '#', {ch('3'), ch('#'), not_delivered(), ext(122)}},
    {'4', '$', {ch('4'), ch('$'), not_delivered(), ext(123)}},
    {'5', '%', {ch('5'), ch('%'), not_delivered(), ext(124)}},
    {'6', '^', {ch('6'), ch('^'), ch(30), ext(125)}},
    {'7', '&', {ch('7'), ch('&'), not_delivered(), ext(126)}},
    {'8', '*', {ch('8'), ch('*'), not_delivered(), ext(127)}},
    {'9', '(', {ch('9'), ch('('), not_delivered(), ext(128)}},
    {'0', ')', {ch('0'), ch(')'), not_delivered(), ext(129)}},
    {'-', '_', {ch('-'), ch('_'), ch(31), ext(130)}},
    {'=', '+', {ch('='), ch('+'), not_delivered(), ext(131)}},
    {'[', '{', {ch('['), ch('{'), ch(27), not_delivered(26)}},
    {']', '}', {ch(']'), ch('}'), ch(29), not_delivered(27)}},
    {';', ':', {ch(';'), ch(':'), not_delivered(), not_delivered(39)}},
    {'\'', '"', {ch('\''), ch('"'), not_delivered(), not_delivered(40)}},
    {'`', '~', {ch('`'), ch('~'), not_delivered(), not_delivered(41)}},
    {'\\', '|', {ch('\\'), ch('|'), ch(28), not_delivered(43)}},
    {',', '<', {ch(','), ch('<'), not_delivered(), not_delivered(51)}},
    {'.', '>', {ch('.'), ch('>'), not_delivered(), not_delivered(52)}},
    {'/', '?', {ch('/'), ch('?'), not_delivered(), not_delivered(53)}},
    {' ', ' ', {ch(' '), ch(' '), ch(' '), ch(' ')}},
};

// A letter key: Ctrl gives 1 to 26, Alt the key's scan code (the rows start at 16, 30 and 44).
constexpr PcKey letter_key(char lower) {
  constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr int row_scan[] = {16, 30, 44};
  int scan = 0;
  for (int row = 0; row < 3; ++row) {
    const auto at = rows[row].find(lower);
    if (at != std::string_view::npos) scan = row_scan[row] + static_cast<int>(at);
  }
  return {ch(lower), ch(lower - 'a' + 'A'), ch(lower - 'a' + 1), ext(scan)};
}

struct KeyOfCharacter {
  PcKey key;
  bool shifted;
};

// The key that types a character on the US layout; Escape, Enter, Tab and Backspace by their codes.
std::optional<KeyOfCharacter> key_of_character(std::uint32_t code) {
  if (code >= 'a' && code <= 'z') return KeyOfCharacter{letter_key(static_cast<char>(code)), false};
  if (code >= 'A' && code <= 'Z')
    return KeyOfCharacter{letter_key(static_cast<char>(code - 'A' + 'a')), true};
  switch (code) {
    case 27:
      return KeyOfCharacter{escape_key, false};
    case 13:
      return KeyOfCharacter{enter_key, false};
    case 9:
      return KeyOfCharacter{tab_key, false};
    case 8:
    case 127:
      return KeyOfCharacter{backspace_key, false};
    default:
      break;
  }
  for (const CharacterKey& key : character_keys) {
    if (code == static_cast<std::uint8_t>(key.plain)) return KeyOfCharacter{key.key, false};
    if (code == static_cast<std::uint8_t>(key.shifted)) return KeyOfCharacter{key.key, true};
  }
  return std::nullopt;
}

// The numeric keypad as the keyboard protocol numbers it from 57399. The digits and operators are the
// keys with Num Lock on; the terminal has already applied Num Lock and Shift, so the navigation codes
// (57417 on) are the keypad with Num Lock off, which gives what the grey keys give.
constexpr PcKey keypad_digit(int digit, Keystroke with_ctrl) {
  return {ch('0' + digit), ch('0' + digit), with_ctrl, not_delivered()};
}
constexpr PcKey keypad_keys[] = {
    keypad_digit(0, not_delivered(146)),
    keypad_digit(1, ext(117)),
    keypad_digit(2, not_delivered(145)),
    keypad_digit(3, ext(118)),
    keypad_digit(4, ext(115)),
    keypad_digit(5, not_delivered(143)),
    keypad_digit(6, ext(116)),
    keypad_digit(7, ext(119)),
    keypad_digit(8, not_delivered(141)),
    keypad_digit(9, ext(132)),
    {ch('.'), ch('.'), not_delivered(147), not_delivered()},     // 57409 decimal point
    {ch('/'), ch('/'), not_delivered(149), not_delivered(164)},  // 57410 divide (grey /)
    {ch('*'), ch('*'), not_delivered(150), not_delivered(55)},   // 57411 multiply
    {ch('-'), ch('-'), not_delivered(142), not_delivered(74)},   // 57412 subtract
    {ch('+'), ch('+'), not_delivered(144), not_delivered(78)},   // 57413 add
    {ch(13), ch(13), ch(10), not_delivered(166)},                // 57414 Enter (grey Enter)
    {ch('='), ch('='), not_delivered(), not_delivered()},        // 57415 equal: no PC key; its character
    {ch(','), ch(','), not_delivered(), not_delivered()},        // 57416 separator: likewise
    left_key,                                                    // 57417
    right_key,
    up_key,
    down_key,
    page_up_key,
    page_down_key,
    home_key,
    end_key,
    insert_key,
    delete_key,    // 57426
    keypad_5_key,  // 57427 begin
};
static_assert(std::size(keypad_keys) == key_code::keypad_begin - key_code::keypad_zero + 1);

constexpr unsigned lock_modifiers = 64 | 128;
constexpr unsigned foreign_modifiers = modifier::super | 16 | 32;  // super, hyper, meta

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
    {up_key, 'A', 0, 0, ""},
    {down_key, 'B', 0, 0, ""},
    {right_key, 'C', 0, 0, ""},
    {left_key, 'D', 0, 0, ""},
    {keypad_5_key, 'E', 0, 0, "\x1b[G"},
    {home_key, 'H', 1, 7, ""},
    {end_key, 'F', 4, 8, ""},
    {insert_key, 0, 2, 0, ""},
    {delete_key, 0, 3, 0, ""},
    {page_up_key, 0, 5, 0, ""},
    {page_down_key, 0, 6, 0, ""},
    {function_key(1), 'P', 11, 0, "\x1b[[A"},
    {function_key(2), 'Q', 12, 0, "\x1b[[B"},
    {function_key(3), 'R', 13, 0, "\x1b[[C"},
    {function_key(4), 'S', 14, 0, "\x1b[[D"},
    {function_key(5), 0, 15, 0, "\x1b[[E"},
    {function_key(6), 0, 17, 0, ""},
    {function_key(7), 0, 18, 0, ""},
    {function_key(8), 0, 19, 0, ""},
    {function_key(9), 0, 20, 0, ""},
    {function_key(10), 0, 21, 0, ""},
    // rxvt's and the Linux console's Shift-F1 and Shift-F2 send the same as F11 and F12 (23 and 24);
    // those numbers are F11 and F12 here.
    {function_key(11), 0, 23, 0, ""},
    {function_key(12), 0, 24, 0, ""},
};

// rxvt and the Linux console send Shift-F3 to Shift-F10 as the numbers of F13 to F20.
constexpr int shifted_function_numbers[] = {25, 26, 28, 29, 31, 32, 33, 34};

// The keypad in application mode (DECKPAM): SS3 and a letter.
struct KeypadForm {
  char final;
  std::size_t keypad_index;  // into keypad_keys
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
      {'a', up_key}, {'b', down_key}, {'c', right_key}, {'d', left_key}};
  for (const auto& [letter, key] : rxvt_arrows) {
    add(FormBytes(csi) << letter, key, modifier::shift);
    add(FormBytes(ss3) << letter, key, modifier::ctrl);
  }
  for (int index = 0; index < 8; ++index) {
    const int number = shifted_function_numbers[index];
    add(FormBytes(csi) << number << '~', function_key(3 + index), modifier::shift);
    add(FormBytes(csi) << number << '^', function_key(3 + index), modifier::ctrl | modifier::shift);
  }
  add(FormBytes(csi) << 'Z', tab_key, modifier::shift);
  for (const KeypadForm& form : keypad_application_forms) {
    add(FormBytes(ss3) << form.final, keypad_keys[form.keypad_index], 0);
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

PcKey function_pc_key(int number) {
  return function_key(number);
}

bool usable_erase_character(std::uint8_t erase_character) {
  return erase_character != 0 && erase_character != 0x1B &&
         (erase_character < 0x20 || erase_character == 0x7F);
}

std::optional<console::Keystroke> keystroke_of_key_code(std::uint32_t code, unsigned modifiers) {
  modifiers &= ~lock_modifiers;
  // Pressing a modifier or a lock key alone puts nothing in the PC's queue.
  if ((code >= key_code::first_modifier && code <= key_code::last_modifier) || code == key_code::caps_lock ||
      code == key_code::num_lock) {
    return std::nullopt;
  }
  // The PC keyboard has no Super, Hyper or Meta: such a combination is no PC key.
  if ((modifiers & foreign_modifiers) != 0) return not_delivered();
  // The Ctrl-Break stand-in (see alt_with_byte) is the same key under the keyboard protocol, so that
  // it works on every terminal.
  const unsigned ctrl_alt = modifier::ctrl | modifier::alt;
  if ((code == 'c' || code == 'C') && (modifiers & ctrl_alt) == ctrl_alt) return Keystroke::ctrl_break();
  const bool ctrl_without_alt = (modifiers & modifier::ctrl) != 0 && (modifiers & modifier::alt) == 0;
  // Ctrl-Pause is Break; so is Ctrl-Scroll Lock, the Break of the older keyboards. Without Ctrl they
  // pause the machine or switch a light, and queue nothing.
  if (code == key_code::pause || code == key_code::scroll_lock) {
    if (ctrl_without_alt) return Keystroke::ctrl_break();
    return std::nullopt;
  }
  // Print Screen alone prints the screen and Alt with it is SysRq; only Ctrl-PrtSc is a keystroke.
  if (code == key_code::print_screen) {
    if (ctrl_without_alt) return ext(114);
    return std::nullopt;
  }
  if (code >= key_code::keypad_zero && code < key_code::keypad_zero + std::size(keypad_keys)) {
    return keypad_keys[code - key_code::keypad_zero].with(modifiers);
  }
  if (auto key = key_of_character(code)) {
    return key->key.with(modifiers | (key->shifted ? modifier::shift : 0));
  }
  // A character the US layout has no key for (é on a French keyboard): alone it types its character;
  // with Ctrl or Alt it is no PC key. The protocol's private codes (F13 and up, media keys) are not
  // PC keys either.
  const bool private_use = code >= 0xE000 && code <= 0xF8FF;
  if (code >= 0x80 && code < 0x110000 && !private_use &&
      (modifiers & (modifier::ctrl | modifier::alt)) == 0) {
    if (auto byte = cp437_from_unicode(static_cast<char32_t>(code))) return ch(*byte);
  }
  return not_delivered();
}

console::Keystroke alt_with_byte(std::uint8_t byte, std::uint8_t erase_character) {
  // Ctrl-Break stand-in. A terminal without the keyboard protocol has no way to send Ctrl-Break: its
  // encodings have no Break key, and Pause sends nothing. Ctrl-Alt-C stands in for it: most terminals
  // send it as Escape and Ctrl-C (byte 3); it is Ctrl-C, the other break key, with one modifier more;
  // and Alt-C, which the PC would make of it, has no use of its own in these dialogues.
  if (byte == 0x03) return Keystroke::ctrl_break();
  if (usable_erase_character(erase_character) && byte == erase_character) return backspace_key.with_alt;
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
  if (byte >= 0x01 && byte <= 0x1A) return letter_key(static_cast<char>('a' + byte - 1)).with_alt;
  return not_delivered();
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
  if (usable_erase_character(erase_character)) add(std::string(1, static_cast<char>(erase_character)), ch(8));
  add(std::string(1, '\0'), ext(3));     // Ctrl-2 and Ctrl-Space: the PC's Ctrl-2
  add(std::string(1, '\x08'), ch(8));    // Backspace where it sends ^H, and Ctrl-H
  add(std::string(1, '\x7F'), ch(127));  // when not the erase character: the PC's Ctrl-Backspace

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
