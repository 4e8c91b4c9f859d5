// The key decoder as scripts: bytes go in at given moments, keystrokes and terminal answers come out.

#include "host/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "host/terminal/key_table.hpp"

namespace console {
void PrintTo(const Keystroke& key, std::ostream* out) {
  switch (key.kind) {
    case Keystroke::Kind::character:
      *out << "character " << int{key.code};
      return;
    case Keystroke::Kind::extended:
      *out << "extended " << int{key.code};
      return;
    case Keystroke::Kind::ctrl_break:
      *out << "Ctrl-Break";
      return;
    case Keystroke::Kind::not_delivered:
      *out << "not delivered " << int{key.code};
      return;
    case Keystroke::Kind::without_form:
      *out << "a character without a code page 437 form";
      return;
  }
}
}  // namespace console

namespace host {

void PrintTo(const TerminalReply& reply, std::ostream* out) {
  *out << "reply " << static_cast<int>(reply.kind) << " {";
  for (auto number : reply.numbers) *out << ' ' << number;
  *out << " }";
}

namespace {

using console::Keystroke;
using namespace std::chrono_literals;

constexpr Keystroke ch(int code) {
  return Keystroke::character(static_cast<std::uint8_t>(code));
}
constexpr Keystroke ext(int scan) {
  return Keystroke::extended(static_cast<std::uint8_t>(scan));
}
constexpr Keystroke not_delivered(int scan = 0) {
  return Keystroke::not_delivered(static_cast<std::uint8_t>(scan));
}
constexpr Keystroke ctrl_break = Keystroke::ctrl_break();

const Clock::time_point start = Clock::time_point{} + 1h;

struct Case {
  std::string bytes;
  std::vector<Keystroke> keys;
};

std::string printable(const std::string& bytes) {
  std::string out;
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code == 0x1B) {
      out += "ESC ";
    } else if (code < 0x20 || code >= 0x7F) {
      out += "\\x" + std::string(1, "0123456789abcdef"[code >> 4]) + "0123456789abcdef"[code & 15] + " ";
    } else {
      out += static_cast<char>(code);
    }
  }
  return out;
}

std::vector<Keystroke> drain(KeyDecoder& decoder, Clock::time_point now) {
  std::vector<Keystroke> keys;
  while (auto key = decoder.next(now)) keys.push_back(*key);
  return keys;
}

std::vector<TerminalReply> drain_replies(KeyDecoder& decoder) {
  std::vector<TerminalReply> replies;
  while (auto reply = decoder.next_reply()) replies.push_back(*reply);
  return replies;
}

// All bytes in one read, then long enough for every wait to be over.
std::vector<Keystroke> decode(const std::string& bytes, KeyDecoder::Options options = {}) {
  KeyDecoder decoder(options);
  decoder.feed(bytes, start);
  return drain(decoder, start + 1s);
}

void expect_cases(const std::vector<Case>& cases, KeyDecoder::Options options = {}) {
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes, options), c.keys) << printable(c.bytes);
}

// --- The families of keys -----------------------------------------------------------------------

const std::vector<Case> character_cases = {
    {"a", {ch('a')}},
    {"Z", {ch('Z')}},
    {" ", {ch(' ')}},
    {"~", {ch('~')}},
    {"17\r", {ch('1'), ch('7'), ch(13)}},
    {"\t", {ch(9)}},
    {"\n", {ch(10)}},                  // Ctrl-J, and Ctrl-Enter on terminals that send it
    {"\x01", {ch(1)}},                 // Ctrl-A
    {"\x03", {ch(3)}},                 // Ctrl-C is a character, not a break
    {"\x1c", {ch(28)}},                // Ctrl-Backslash
    {"\x1d", {ch(29)}},                // Ctrl-]
    {"\x1e", {ch(30)}},                // Ctrl-6
    {"\x1f", {ch(31)}},                // Ctrl-minus
    {std::string(1, '\0'), {ext(3)}},  // Ctrl-Space, Ctrl-2
    {"\x7f", {ch(8)}},                 // the erase character is Backspace
    {"\x08", {ch(8)}},                 // so is ^H
};

const std::vector<Case> utf8_cases = {
    {"\xc3\xa9", {ch(0x82)}},      // é
    {"\xc3\xbc", {ch(0x81)}},      // ü
    {"\xe2\x96\x91", {ch(0xB0)}},  // ░
    {"\xc2\xa3", {ch(0x9C)}},      // £
    // Characters that code page 437 has no form for: the line editor beeps at them.
    {"\xe2\x82\xac", {Keystroke::without_form()}},      // €
    {"\xf0\x9f\x98\x80", {Keystroke::without_form()}},  // an emoji
    {"\xe2\x88\x92", {Keystroke::without_form()}},      // U+2212 minus
    {"\xef\xbc\x93", {Keystroke::without_form()}},      // a full-width 3
    {"a\xe6\x97\xa5"
     "b",
     {ch('a'), Keystroke::without_form(), ch('b')}},
    {"\xc3"
     "a",
     {not_delivered(), ch('a')}},  // a lead byte without its continuation
    {"\xff"
     "a",
     {not_delivered(), ch('a')}},  // never a UTF-8 byte
    {"\x80", {not_delivered()}},   // a stray continuation byte
    {"\xc3", {not_delivered()}},   // cut short, and the wait is over
};

const std::vector<Case> cursor_cases = {
    {"\x1b[A", {ext(72)}},
    {"\x1bOA", {ext(72)}},
    {"\x1b[B", {ext(80)}},
    {"\x1b[C", {ext(77)}},
    {"\x1b[D", {ext(75)}},
    {"\x1bOD", {ext(75)}},
    {"\x1b[H", {ext(71)}},
    {"\x1bOH", {ext(71)}},
    {"\x1b[1~", {ext(71)}},
    {"\x1b[7~", {ext(71)}},
    {"\x1b[F", {ext(79)}},
    {"\x1bOF", {ext(79)}},
    {"\x1b[4~", {ext(79)}},
    {"\x1b[8~", {ext(79)}},
    {"\x1b[2~", {ext(82)}},
    {"\x1b[3~", {ext(83)}},
    {"\x1b[5~", {ext(73)}},
    {"\x1b[6~", {ext(81)}},
    // xterm's modifiers
    {"\x1b[1;5D", {ext(115)}},  // Ctrl-Left
    {"\x1b[1;5C", {ext(116)}},  // Ctrl-Right
    {"\x1b[1;5H", {ext(119)}},  // Ctrl-Home
    {"\x1b[1;5F", {ext(117)}},  // Ctrl-End
    {"\x1b[5;5~", {ext(132)}},  // Ctrl-PgUp
    {"\x1b[6;5~", {ext(118)}},  // Ctrl-PgDn
    {"\x1b[1;2A", {ext(72)}},   // Shift changes nothing on the grey keys
    {"\x1b[2;2~", {ext(82)}},
    {"\x1b[1;6D", {ext(115)}},            // Ctrl-Shift-Left is Ctrl-Left
    {"\x1b[1;5A", {not_delivered(141)}},  // Ctrl-Up and Ctrl-Down are not delivered
    {"\x1b[1;5B", {not_delivered(145)}},
    {"\x1b[2;5~", {not_delivered(146)}},  // Ctrl-Ins
    {"\x1b[3;5~", {not_delivered(147)}},  // Ctrl-Del
    {"\x1b[1;3A", {not_delivered(152)}},  // Alt-Up
    {"\x1b[1;3H", {not_delivered(151)}},  // Alt-Home
    {"\x1b[1;7D", {not_delivered(155)}},  // Ctrl-Alt-Left is Alt-Left
    {"\x1b[1;1D", {ext(75)}},             // a modifier parameter of 1 is none
    {"\x1bO1;5D", {ext(115)}},            // the modifiers in the SS3 form
    // rxvt
    {"\x1b[a", {ext(72)}},                 // Shift-Up
    {"\x1bOd", {ext(115)}},                // Ctrl-Left
    {"\x1bOc", {ext(116)}},                // Ctrl-Right
    {"\x1b[7^", {ext(119)}},               // Ctrl-Home
    {"\x1b[8^", {ext(117)}},               // Ctrl-End
    {"\x1b[5^", {ext(132)}},               // Ctrl-PgUp
    {"\x1b[3$", {ext(83)}},                // Shift-Del
    {"\x1b[6@", {ext(118)}},               // Ctrl-Shift-PgDn
    {"\x1b\x1b[D", {not_delivered(155)}},  // Alt-Left as Escape before the sequence
    {"\x1b\x1bOA", {not_delivered(152)}},
    // the keypad's 5 with Num Lock off
    {"\x1b[E", {not_delivered(76)}},
    {"\x1bOE", {not_delivered(76)}},
    {"\x1b[G", {not_delivered(76)}},  // Linux console
    {"\x1b[1;5E", {not_delivered(143)}},
    {"\x1b[Z", {ext(15)}},  // Shift-Tab
    {"\x1b\x1b[Z", {not_delivered(165)}},
};

const std::vector<Case> function_key_cases = {
    {"\x1bOP", {ext(59)}},
    {"\x1bOQ", {ext(60)}},
    {"\x1bOR", {ext(61)}},
    {"\x1bOS", {ext(62)}},
    {"\x1b[11~", {ext(59)}},
    {"\x1b[12~", {ext(60)}},
    {"\x1b[13~", {ext(61)}},
    {"\x1b[14~", {ext(62)}},
    {"\x1b[15~", {ext(63)}},
    {"\x1b[17~", {ext(64)}},
    {"\x1b[18~", {ext(65)}},
    {"\x1b[19~", {ext(66)}},
    {"\x1b[20~", {ext(67)}},
    {"\x1b[21~", {ext(68)}},
    {"\x1b[23~", {ext(133)}},
    {"\x1b[24~", {ext(134)}},
    // Linux console
    {"\x1b[[A", {ext(59)}},
    {"\x1b[[B", {ext(60)}},
    {"\x1b[[E", {ext(63)}},
    // xterm's modifiers
    {"\x1b[1;2P", {ext(84)}},    // Shift-F1
    {"\x1b[1;5P", {ext(94)}},    // Ctrl-F1
    {"\x1b[1;3P", {ext(104)}},   // Alt-F1
    {"\x1b[1;5R", {ext(96)}},    // Ctrl-F3
    {"\x1b[1;2S", {ext(87)}},    // Shift-F4
    {"\x1b[15;2~", {ext(88)}},   // Shift-F5
    {"\x1b[21;5~", {ext(103)}},  // Ctrl-F10
    {"\x1b[21;3~", {ext(113)}},  // Alt-F10
    {"\x1b[23;2~", {ext(135)}},  // Shift-F11
    {"\x1b[24;2~", {ext(136)}},  // Shift-F12
    {"\x1b[23;5~", {ext(137)}},  // Ctrl-F11
    {"\x1b[24;5~", {ext(138)}},  // Ctrl-F12
    {"\x1b[23;3~", {ext(139)}},  // Alt-F11
    {"\x1b[24;3~", {ext(140)}},  // Alt-F12
    {"\x1b[1;6P", {ext(94)}},    // Ctrl-Shift-F1 is Ctrl-F1
    {"\x1b[1;7P", {ext(104)}},   // Ctrl-Alt-F1 is Alt-F1
    {"\x1b[1;4P", {ext(104)}},   // Shift-Alt-F1 is Alt-F1
    {"\x1bO2P", {ext(84)}},      // older xterm
    {"\x1bO1;5Q", {ext(95)}},    // older VTE
    // rxvt and the Linux console
    {"\x1b[25~", {ext(86)}},     // Shift-F3
    {"\x1b[34~", {ext(93)}},     // Shift-F10
    {"\x1b[11^", {ext(94)}},     // Ctrl-F1
    {"\x1b[23$", {ext(135)}},    // Shift-F11
    {"\x1b[24^", {ext(138)}},    // Ctrl-F12
    {"\x1b[24@", {ext(138)}},    // Ctrl-Shift-F12
    {"\x1b\x1bOP", {ext(104)}},  // Alt-F1
    {"\x1b\x1b[24~", {ext(140)}},
};

const std::vector<Case> keypad_cases = {
    // application mode
    {"\x1bOp", {ch('0')}},
    {"\x1bOy", {ch('9')}},
    {"\x1bOM", {ch(13)}},
    {"\x1bOj", {ch('*')}},
    {"\x1bOk", {ch('+')}},
    {"\x1bOm", {ch('-')}},
    {"\x1bOn", {ch('.')}},
    {"\x1bOo", {ch('/')}},
    {"\x1bOX", {ch('=')}},
    // the keyboard protocol's keypad codes
    {"\x1b[57399u", {ch('0')}},
    {"\x1b[57408u", {ch('9')}},
    {"\x1b[57409u", {ch('.')}},
    {"\x1b[57414u", {ch(13)}},               // the grey Enter
    {"\x1b[57414;5u", {ch(10)}},             // Ctrl with it
    {"\x1b[57410u", {ch('/')}},              // the grey /
    {"\x1b[57419u", {ext(72)}},              // Up
    {"\x1b[57417;5u", {ext(115)}},           // Ctrl-Left
    {"\x1b[57423;5u", {ext(119)}},           // Ctrl-Home
    {"\x1b[57426u", {ext(83)}},              // Del
    {"\x1b[57427u", {not_delivered(76)}},    // 5 with Num Lock off
    {"\x1b[57411;3u", {not_delivered(55)}},  // Alt with *
    {"\x1b[57412;3u", {not_delivered(74)}},  // Alt with -
    {"\x1b[57413;3u", {not_delivered(78)}},  // Alt with +
    {"\x1b[57400;5u", {ext(117)}},           // Ctrl with 1 is Ctrl-End
    {"\x1b[57406;3u", {not_delivered()}},    // Alt with a digit types by code; a terminal cannot finish it
};

const std::vector<Case> alt_cases = {
    {"\x1b"
     "a",
     {ext(30)}},
    {"\x1b"
     "A",
     {ext(30)}},
    {"\x1bq", {ext(16)}},
    {"\x1bp", {ext(25)}},
    {"\x1bl", {ext(38)}},
    {"\x1bz", {ext(44)}},
    {"\x1bm", {ext(50)}},
    {"\x1bx", {ext(45)}},
    {"\x1b"
     "1",
     {ext(120)}},
    {"\x1b"
     "9",
     {ext(128)}},
    {"\x1b"
     "0",
     {ext(129)}},
    {"\x1b-", {ext(130)}},
    {"\x1b=", {ext(131)}},
    {"\x1b!", {ext(120)}},              // Alt-Shift-1 is Alt-1
    {"\x1b_", {ext(130)}},              // Alt-Shift-minus
    {"\x1b;", {not_delivered(39)}},     // Alt with punctuation is not delivered
    {"\x1b ", {ch(' ')}},               // Alt-Space types a blank
    {"\x1b\r", {not_delivered(28)}},    // Alt-Enter
    {"\x1b\x7f", {not_delivered(14)}},  // Alt-Backspace
    {"\x1b\x08", {not_delivered(14)}},
    {"\x1b\t", {not_delivered(165)}},        // Alt-Tab
    {"\x1b\x1b", {not_delivered(1)}},        // Alt-Escape
    {"\x1b\x01", {ext(30)}},                 // Ctrl-Alt-A is Alt-A
    {"\x1b\n", {ext(36)}},                   // Ctrl-Alt-J
    {std::string("\x1b\0", 2), {ext(121)}},  // Ctrl-Alt-2
    {"\x1b\x03", {ctrl_break}},              // Ctrl-Alt-C stands in for Ctrl-Break
    // Escape and the first byte of a sequence, and nothing more: Alt with that key.
    {"\x1bO", {ext(24)}},
    {"\x1bP", {ext(25)}},
    {"\x1b[", {not_delivered(26)}},
    {"\x1b]", {not_delivered(27)}},
    {"\x1b\xc3\xa9", {not_delivered()}},  // Alt-é: no PC key
    {"\x1b"
     "ab",
     {ext(30), ch('b')}},
    {"\x1b", {ch(27)}},  // a lone Escape, once the wait is over
};

const std::vector<Case> keyboard_protocol_cases = {
    {"\x1b[27u", {ch(27)}},             // Escape without a wait
    {"\x1b[97;5u", {ch(1)}},            // Ctrl-A
    {"\x1b[99;5u", {ch(3)}},            // Ctrl-C
    {"\x1b[122;5u", {ch(26)}},          // Ctrl-Z
    {"\x1b[105;5u", {ch(9)}},           // Ctrl-I
    {"\x1b[109;5u", {ch(13)}},          // Ctrl-M
    {"\x1b[91;5u", {ch(27)}},           // Ctrl-[
    {"\x1b[92;5u", {ch(28)}},           // Ctrl-Backslash
    {"\x1b[93;5u", {ch(29)}},           // Ctrl-]
    {"\x1b[50;5u", {ext(3)}},           // Ctrl-2
    {"\x1b[54;5u", {ch(30)}},           // Ctrl-6
    {"\x1b[45;5u", {ch(31)}},           // Ctrl-minus
    {"\x1b[49;5u", {not_delivered()}},  // Ctrl-1 is no PC key
    {"\x1b[32;5u", {ch(' ')}},          // Ctrl-Space types a blank on the PC
    {"\x1b[120;3u", {ext(45)}},         // Alt-X
    {"\x1b[49;3u", {ext(120)}},         // Alt-1
    {"\x1b[61;3u", {ext(131)}},         // Alt-=
    {"\x1b[97;6u", {ch(1)}},            // Ctrl-Shift-A is Ctrl-A
    {"\x1b[97;7u", {ext(30)}},          // Ctrl-Alt-A is Alt-A
    {"\x1b[97;4u", {ext(30)}},          // Shift-Alt-A is Alt-A
    {"\x1b[97;2u", {ch('A')}},
    {"\x1b[97;9u", {not_delivered()}},     // Super-A: the PC has no Super
    {"\x1b[97;69u", {ch(1)}},              // Ctrl-A with Caps Lock on
    {"\x1b[13;5u", {ch(10)}},              // Ctrl-Enter
    {"\x1b[13;2u", {ch(13)}},              // Shift-Enter
    {"\x1b[13;3u", {not_delivered(28)}},   // Alt-Enter
    {"\x1b[127;5u", {ch(127)}},            // Ctrl-Backspace
    {"\x1b[127;2u", {ch(8)}},              // Shift-Backspace
    {"\x1b[127;3u", {not_delivered(14)}},  // Alt-Backspace
    {"\x1b[9;2u", {ext(15)}},              // Shift-Tab
    {"\x1b[9;5u", {not_delivered(148)}},   // Ctrl-Tab
    {"\x1b[27;3u", {not_delivered(1)}},    // Alt-Escape
    {"\x1b[27;5u", {ch(27)}},              // Ctrl-Escape
    {"\x1b[99;7u", {ctrl_break}},          // Ctrl-Alt-C, the stand-in for Ctrl-Break
    {"\x1b[99;8u", {ctrl_break}},
    {"\x1b[99;3u", {ext(46)}},           // Alt-C
    {"\x1b[57362;5u", {ctrl_break}},     // Ctrl-Pause
    {"\x1b[57359;5u", {ctrl_break}},     // Ctrl-Scroll Lock
    {"\x1b[57362u", {}},                 // Pause alone queues nothing
    {"\x1b[57361;5u", {ext(114)}},       // Ctrl-PrtSc
    {"\x1b[57441;2u", {}},               // Shift alone
    {"\x1b[57376u", {not_delivered()}},  // F13
    {"\x1b[233u", {ch(0x82)}},           // é
    {"\x1b[233;5u", {not_delivered()}},  // Ctrl-é
    {"\x1b[97;3:2u", {ext(30)}},         // a repeat
    {"\x1b[97;3:3u", {}},                // a release is no keystroke
    {"\x1b[97:65;6u", {ch(1)}},          // with the shifted key as an alternate
    {"\x1b[0u", {not_delivered()}},
};

const std::vector<Case> modify_other_keys_cases = {
    {"\x1b[27;5;99~", {ch(3)}},              // Ctrl-C
    {"\x1b[27;5;97~", {ch(1)}},              // Ctrl-A
    {"\x1b[27;3;120~", {ext(45)}},           // Alt-X
    {"\x1b[27;5;13~", {ch(10)}},             // Ctrl-Enter
    {"\x1b[27;3;13~", {not_delivered(28)}},  // Alt-Enter
    {"\x1b[27;5;127~", {ch(127)}},           // Ctrl-Backspace
    {"\x1b[27;3;127~", {not_delivered(14)}},
    {"\x1b[27;2;9~", {ext(15)}},           // Shift-Tab
    {"\x1b[27;4;33~", {ext(120)}},         // Alt-Shift-1, reported by its character !
    {"\x1b[27;6;33~", {not_delivered()}},  // Ctrl-Shift-1
    {"\x1b[27;5;50~", {ext(3)}},           // Ctrl-2
    {"\x1b[27;7;99~", {ctrl_break}},       // Ctrl-Alt-C
};

// Complete sequences that are no key the system has: consumed whole, none of their bytes typed.
const std::vector<Case> unknown_cases = {
    {"\x1b[1;9Ax", {not_delivered(), ch('x')}},
    {"\x1b[200~x", {not_delivered(), ch('x')}},
    {"\x1b[38;5;1mx", {not_delivered(), ch('x')}},
    {"\x1b[>1;2cx", {not_delivered(), ch('x')}},
    {"\x1b[?5hx", {not_delivered(), ch('x')}},
    {"\x1b[99xy", {not_delivered(), ch('y')}},
    {"\x1b[[Zx", {not_delivered(), ch('x')}},
    {"\x1bOZx", {not_delivered(), ch('x')}},
    {"\x1b\x1b[1;9Ax", {not_delivered(), ch('x')}},
    {"\x1b\x1bx", {not_delivered(1), ch('x')}},
    {"\x1b]11;rgb:0000/0000/0000\x07x", {not_delivered(), ch('x')}},
    {"\x1b]0;title\x1b\\x", {not_delivered(), ch('x')}},
    {"\x1bP1$r0m\x1b\\x", {not_delivered(), ch('x')}},
    {"\x1b]0;title\x1b[A", {not_delivered(), ext(72)}},  // an Escape ends an unfinished string
    {"\x1b[" + std::string(300, '1') + "~x", {not_delivered(), ch('x')}},  // too long to hold
    {"\x1b]" + std::string(5000, 'a') + "\x1b\\x", {not_delivered(), ch('x')}},
    {"\x1bP" + std::string(5000, 'a') + "\x1b[A", {not_delivered(), ext(72)}},
    // cut short by a byte that cannot go on with them
    {"\x1b[1\r", {not_delivered(), ch(13)}},
    {"\x1b[\r", {not_delivered(26), ch(13)}},
    {"\x1bO\r", {ext(24), ch(13)}},
    // unfinished when the wait is over
    {"\x1b[1;", {not_delivered()}},
    {"\x1b]0;tit", {not_delivered()}},
};

std::vector<Case> all_cases() {
  std::vector<Case> all;
  for (const auto* family :
       {&character_cases, &utf8_cases, &cursor_cases, &function_key_cases, &keypad_cases, &alt_cases,
        &keyboard_protocol_cases, &modify_other_keys_cases, &unknown_cases}) {
    all.insert(all.end(), family->begin(), family->end());
  }
  return all;
}

TEST(KeyDecoder, CharactersAndControlBytes) {
  expect_cases(character_cases);
}
TEST(KeyDecoder, Utf8CharactersThroughCodePage437) {
  expect_cases(utf8_cases);
}
TEST(KeyDecoder, CursorAndEditingKeys) {
  expect_cases(cursor_cases);
}
TEST(KeyDecoder, FunctionKeys) {
  expect_cases(function_key_cases);
}
TEST(KeyDecoder, KeypadKeys) {
  expect_cases(keypad_cases);
}
TEST(KeyDecoder, AltKeys) {
  expect_cases(alt_cases);
}
TEST(KeyDecoder, KeyboardProtocolReports) {
  expect_cases(keyboard_protocol_cases);
}
TEST(KeyDecoder, ModifyOtherKeysReports) {
  expect_cases(modify_other_keys_cases);
}
TEST(KeyDecoder, UnknownSequencesAreConsumedWhole) {
  expect_cases(unknown_cases);
}

TEST(KeyDecoder, EraseCharacterIsBackspace) {
  KeyDecoder::Options caret_h;
  caret_h.erase_character = 8;
  expect_cases({{"\x08", {ch(8)}}, {"\x7f", {ch(127)}}, {"\x1b\x08", {not_delivered(14)}}}, caret_h);
  KeyDecoder::Options switched_off;
  switched_off.erase_character = 0;
  expect_cases({{"\x7f", {ch(127)}}, {std::string(1, '\0'), {ext(3)}}}, switched_off);
  KeyDecoder::Options printable;  // an erase character that is a printable one is left alone
  printable.erase_character = '#';
  expect_cases({{"#", {ch('#')}}, {"\x7f", {ch(127)}}}, printable);
  KeyDecoder::Options ctrl_w;
  ctrl_w.erase_character = 0x17;
  expect_cases({{"\x17", {ch(8)}}, {"\x7f", {ch(127)}}, {"\x1b\x17", {not_delivered(14)}}}, ctrl_w);
}

// --- Time -----------------------------------------------------------------------------------------

KeyDecoder::Options wait_of(std::chrono::milliseconds wait) {
  KeyDecoder::Options options;
  options.escape_wait = wait;
  return options;
}

TEST(KeyDecoder, LoneEscapeWaitsThenIsEscape) {
  KeyDecoder decoder(wait_of(50ms));
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.feed("\x1b", start);
  EXPECT_EQ(decoder.next(start), std::nullopt);
  EXPECT_EQ(decoder.deadline(), start + 50ms);
  EXPECT_EQ(decoder.next(start + 49ms), std::nullopt);
  EXPECT_EQ(decoder.next(start + 50ms), ch(27));
  EXPECT_EQ(decoder.next(start + 50ms), std::nullopt);
  EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoder, EscapeThenALetterWithinTheWaitIsAlt) {
  KeyDecoder decoder(wait_of(50ms));
  decoder.feed("\x1b", start);
  EXPECT_EQ(decoder.next(start + 30ms), std::nullopt);
  decoder.feed("x", start + 40ms);
  EXPECT_EQ(drain(decoder, start + 40ms), std::vector<Keystroke>{ext(45)});
}

TEST(KeyDecoder, BytesAfterTheWaitDoNotJoinTheEscape) {
  KeyDecoder decoder(wait_of(50ms));
  decoder.feed("\x1b", start);
  decoder.feed("x", start + 50ms);  // nobody asked for a key in between
  EXPECT_EQ(drain(decoder, start + 50ms), (std::vector<Keystroke>{ch(27), ch('x')}));
}

TEST(KeyDecoder, EachArrivalRenewsTheWait) {
  KeyDecoder decoder(wait_of(50ms));
  decoder.feed("\x1b[1;", start);
  decoder.feed("5", start + 40ms);
  EXPECT_EQ(decoder.deadline(), start + 90ms);
  EXPECT_EQ(decoder.next(start + 80ms), std::nullopt);
  decoder.feed("D", start + 80ms);
  EXPECT_EQ(drain(decoder, start + 80ms), std::vector<Keystroke>{ext(115)});
}

TEST(KeyDecoder, KeyboardProtocolEscapeNeedsNoWait) {
  KeyDecoder decoder(wait_of(50ms));
  decoder.feed("\x1b[27u", start);
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  EXPECT_EQ(decoder.next(start), ch(27));
}

TEST(KeyDecoder, ASkippedStringEndsWithTheWait) {
  KeyDecoder decoder(wait_of(50ms));
  decoder.feed("\x1b]" + std::string(1000, 'a'), start);
  EXPECT_EQ(decoder.next(start), not_delivered());
  EXPECT_EQ(decoder.deadline(), start + 50ms);
  decoder.feed("x", start + 50ms);
  EXPECT_EQ(drain(decoder, start + 50ms), std::vector<Keystroke>{ch('x')});
}

// --- Terminal answers -----------------------------------------------------------------------------

TEST(KeyDecoder, AnswersToStartUpQuestionsAreNotKeys) {
  using Kind = TerminalReply::Kind;
  struct ReplyCase {
    std::string bytes;
    std::vector<TerminalReply> replies;
  };
  const std::vector<ReplyCase> cases = {
      {"\x1b[?1u", {{Kind::keyboard_flags, {1}}}},
      {"\x1b[?0u", {{Kind::keyboard_flags, {0}}}},
      {"\x1b[?62;22c", {{Kind::device_attributes, {62, 22}}}},
      {"\x1b[?1;2c", {{Kind::device_attributes, {1, 2}}}},
      {"\x1b[?2026;2$y", {{Kind::mode_report, {2026, 2}}}},
      {"\x1b[?1u\x1b[?64;1;22c", {{Kind::keyboard_flags, {1}}, {Kind::device_attributes, {64, 1, 22}}}},
  };
  for (const ReplyCase& c : cases) {
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.feed(c.bytes.substr(0, cut), start);
      decoder.feed(c.bytes.substr(cut), start);
      EXPECT_EQ(drain(decoder, start + 1s), std::vector<Keystroke>{}) << printable(c.bytes) << " cut " << cut;
      EXPECT_EQ(drain_replies(decoder), c.replies) << printable(c.bytes) << " cut " << cut;
    }
  }
}

// The cursor colour's answer, ended with ST or with the bell as st ends it, cut anywhere: an answer
// and a key that is not delivered, as every string is; another string is only the key.
TEST(KeyDecoder, TheCursorColoursAnswerIsAnAnswer) {
  using Kind = TerminalReply::Kind;
  struct ReplyCase {
    std::string bytes;
    std::vector<TerminalReply> replies;
  };
  const std::vector<ReplyCase> cases = {
      {"\x1b]12;rgb:0000/0000/0000\x1b\\", {{Kind::colour_report, {12}, "rgb:0000/0000/0000"}}},
      {"\x1b]12;rgb:cccc/cccc/cccc\a", {{Kind::colour_report, {12}, "rgb:cccc/cccc/cccc"}}},
      {"\x1b]11;rgb:1d1d/1f1f/2121\x1b\\", {{Kind::colour_report, {11}, "rgb:1d1d/1f1f/2121"}}},
      {"\x1b]l title\x1b\\", {}},
      {"\x1b]12\x1b\\", {}},
  };
  for (const ReplyCase& c : cases) {
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.feed(c.bytes.substr(0, cut), start);
      decoder.feed(c.bytes.substr(cut), start);
      EXPECT_EQ(drain(decoder, start + 1s), std::vector<Keystroke>{Keystroke::not_delivered()})
          << printable(c.bytes) << " cut " << cut;
      EXPECT_EQ(drain_replies(decoder), c.replies) << printable(c.bytes) << " cut " << cut;
    }
  }
}

TEST(KeyDecoder, AnswersBetweenKeysKeepTheKeysInOrder) {
  KeyDecoder decoder;
  decoder.feed("a\x1b[?1ub\x1b[?62c\x1b[A", start);
  EXPECT_EQ(drain(decoder, start), (std::vector<Keystroke>{ch('a'), ch('b'), ext(72)}));
  const std::vector<TerminalReply> replies = drain_replies(decoder);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].kind, TerminalReply::Kind::keyboard_flags);
  EXPECT_EQ(replies[1].kind, TerminalReply::Kind::device_attributes);
}

// --- Answers cut in pieces while they are awaited -------------------------------------------------

// The answers of the terminals recorded, as the start-up questions draw them, and one of each kind
// of string.
const std::vector<std::string> answers = {
    "\x1b[?62;22c",                      // the primary device attributes (xterm)
    "\x1b[?6c",                          // the Linux console's
    "\x1b[>41;379;0c",                   // the secondary ones
    "\x1b[?1u",                          // the keyboard protocol's flags
    "\x1b[?2026;2$y",                    // DECRQM of mode 2026
    "\x1bP>|XTerm(379)\x1b\\",           // XTVERSION
    "\x1bP1$r48:2::1:2:3m\x1b\\",        // DECRQSS of the SGR
    "\x1bP0$r\x1b\\",                    // DECRQSS: not known
    "\x1b]12;rgb:ffff/0000/0000\x1b\\",  // OSC 12, the cursor's colour
    "\x1b]11;rgb:0000/0000/0000\x07",    // an OSC ended by the bell
};

// What an answer decodes to in one piece: keys that are not delivered, and its reply.
struct Outcome {
  std::vector<Keystroke> keys;
  std::vector<TerminalReply> replies;
};

Outcome whole_answer(const std::string& answer) {
  KeyDecoder decoder;
  decoder.feed(answer, start);
  Outcome outcome{drain(decoder, start + 1h), drain_replies(decoder)};
  return outcome;
}

// While answers are awaited, an answer cut at any byte whose second piece comes 200 ms after the
// first (a slow or busy remote link) is the same answer, and none of its bytes is a key.
TEST(KeyDecoder, AnAnswerCutAtEveryByteIsOneAnswerWhileAnswersAreAwaited) {
  for (const std::string& answer : answers) {
    const Outcome whole = whole_answer(answer);
    for (const Keystroke& key : whole.keys)
      EXPECT_EQ(key.kind, Keystroke::Kind::not_delivered) << printable(answer);
    for (std::size_t cut = 1; cut < answer.size(); ++cut) {
      KeyDecoder decoder;
      decoder.await_answers_until(start + 5s);
      decoder.feed(answer.substr(0, cut), start);
      std::vector<Keystroke> keys = drain(decoder, start + 199ms);
      decoder.feed(answer.substr(cut), start + 200ms);
      const std::vector<Keystroke> rest = drain(decoder, start + 1h);
      keys.insert(keys.end(), rest.begin(), rest.end());
      EXPECT_EQ(keys, whole.keys) << printable(answer) << " cut " << cut;
      EXPECT_EQ(drain_replies(decoder), whole.replies) << printable(answer) << " cut " << cut;
    }
  }
}

// The case that was seen: without the answer's wait the tail of the device attributes was typed,
// and its 2 opened the hog count's editor.
TEST(KeyDecoder, TheDeviceAttributesInTwoPiecesAreNoKeys) {
  KeyDecoder decoder;
  decoder.await_answers_until(start + 5s);
  decoder.feed("\x1b[?6", start);
  EXPECT_EQ(decoder.deadline(), start + 1s);
  EXPECT_EQ(decoder.next(start + 200ms), std::nullopt);
  decoder.feed("2;22c", start + 200ms);
  EXPECT_EQ(drain(decoder, start + 1h), std::vector<Keystroke>{});
  EXPECT_EQ(drain_replies(decoder),
            std::vector<TerminalReply>{TerminalReply(TerminalReply::Kind::device_attributes, {62, 22})});
}

// How long held bytes wait: an answer's wait only for what may begin an answer, only while answers
// are awaited, and a key's again once they are not.
TEST(KeyDecoder, OnlyWhatMayBeginAnAnswerWaitsAsAnAnswerWould) {
  struct WaitCase {
    std::string held;
    bool awaited;
    std::chrono::milliseconds wait;
  };
  const std::vector<WaitCase> cases = {
      {"\x1b", true, 1000ms},    {"\x1b[", true, 1000ms},  {"\x1b[?", true, 1000ms},
      {"\x1b[>4", true, 1000ms}, {"\x1bP", true, 1000ms},  {"\x1b]12;", true, 1000ms},
      {"\x1b[1;", true, 25ms},   {"\x1bO", true, 25ms},    {"\x1b[[", true, 25ms},
      {"\x1b", false, 25ms},     {"\x1b[?6", false, 25ms}, {"\x1bP>|", false, 25ms},
  };
  for (const WaitCase& c : cases) {
    KeyDecoder decoder;
    if (c.awaited) decoder.await_answers_until(start + 5s);
    decoder.feed(c.held, start);
    EXPECT_EQ(decoder.deadline(), start + c.wait) << printable(c.held) << (c.awaited ? " awaited" : "");
  }
}

TEST(KeyDecoder, ALoneEscapeWaitsAsAnAnswerWouldOnlyWhileAnswersAreAwaited) {
  KeyDecoder decoder;
  decoder.await_answers_until(start + 5s);
  decoder.feed("\x1b", start);
  EXPECT_EQ(decoder.next(start + 999ms), std::nullopt);
  EXPECT_EQ(decoder.next(start + 1s), ch(27));
  // The last answer came: what is held from now on waits as a key would.
  decoder.feed("\x1b", start + 2s);
  decoder.await_answers_until(std::nullopt);
  EXPECT_EQ(decoder.deadline(), start + 2s + 25ms);
  EXPECT_EQ(decoder.next(start + 2s + 25ms), ch(27));
  // Bytes that come after the time answers are awaited until wait as keys do.
  KeyDecoder late;
  late.await_answers_until(start + 5s);
  late.feed("\x1b", start + 5s);
  EXPECT_EQ(late.deadline(), start + 5s + 25ms);
}

// --- Pastes ---------------------------------------------------------------------------------------

KeyDecoder pasting_decoder() {
  KeyDecoder decoder;
  decoder.set_bracketed_paste(true);
  return decoder;
}

std::string pasted(const std::string& text) {
  return "\x1b[200~" + text + "\x1b[201~";
}

// Inside a paste its characters are typed, a line break is Enter, every other control is dropped;
// cut anywhere, it types the same.
TEST(KeyDecoder, APasteTypesItsTextAndDropsItsControls) {
  const Keystroke without_form = Keystroke::without_form();
  const std::vector<Case> cases = {
      {pasted("217"), {ch('2'), ch('1'), ch('7')}},
      {pasted("1\x1b"
              "2"),
       {ch('1'), ch('2')}},  // Escape
      {pasted("4\x03"
              "2"),
       {ch('4'), ch('2')}},                                            // Ctrl-C: no break
      {pasted("\x1b[A\x1bOP"), {ch('['), ch('A'), ch('O'), ch('P')}},  // no keys inside
      {pasted("a\rb"), {ch('a'), ch(13), ch('b')}},
      {pasted("a\nb"), {ch('a'), ch(13), ch('b')}},
      {pasted("a\r\nb"), {ch('a'), ch(13), ch('b')}},  // CR LF is one line break
      {pasted("\n\r"), {ch(13), ch(13)}},
      {pasted("\r\r\n\n"), {ch(13), ch(13), ch(13)}},
      {pasted("\t\b\x7f\x1c\x1a\x11"), {}},  // Tab, Backspace, Delete, Ctrl-\, Ctrl-Z, Ctrl-Q
      {pasted(std::string(1, '\0') + "x"), {ch('x')}},
      {pasted("\xc3\xa9\xc2\xa3"), {ch(0x82), ch(0x9C)}},  // é £
      {pasted("1\xe2\x88\x92"
              "2"),
       {ch('1'), without_form, ch('2')}},                           // − has no form: a beep
      {pasted("\xe2\x99\xa5\xe2\x86\x90\xe2\x99\xaa\xe2\x8c\x82"),  // ♥ ← ♪ ⌂: Ctrl-C's, Escape's, Enter's
                                                                    // glyphs
       {without_form, without_form, without_form, without_form}},
      {pasted("\xc2\x9b"
              "1\xc2\x85"),
       {ch('1')}},  // C1 controls: CSI, NEL
      {pasted("\xff\xc3"
              "a"),
       {ch('a')}},  // bytes that make no character
      {pasted("\x1b[200~x"), {ch('['), ch('2'), ch('0'), ch('0'), ch('~'), ch('x')}},
      {pasted("") + "\x1b[A", {ext(72)}},  // keys again after the end
      {"x" + pasted("\x1b") + "\x03", {ch('x'), ch(3)}},
  };
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder = pasting_decoder();
      decoder.feed(c.bytes.substr(0, cut), start);
      std::vector<Keystroke> keys = drain(decoder, start);
      decoder.feed(c.bytes.substr(cut), start);
      const std::vector<Keystroke> rest = drain(decoder, start + 1h);
      keys.insert(keys.end(), rest.begin(), rest.end());
      EXPECT_EQ(keys, c.keys) << printable(c.bytes) << " cut " << cut;
    }
  }
}

// A paste ends only with its end mark, however long it takes; its keys come as they arrive.
TEST(KeyDecoder, APasteWaitsForItsEndMark) {
  KeyDecoder decoder = pasting_decoder();
  decoder.feed("\x1b[200~ab\x1b[20", start);
  EXPECT_EQ(drain(decoder, start), (std::vector<Keystroke>{ch('a'), ch('b')}));
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  EXPECT_EQ(drain(decoder, start + 1h), std::vector<Keystroke>{});
  decoder.feed("1~\x1b", start + 1h);
  EXPECT_EQ(decoder.deadline(), start + 1h + 25ms);
  EXPECT_EQ(drain(decoder, start + 2h), std::vector<Keystroke>{ch(27)});
}

// Where bracketed paste is not on, the marks are sequences that are no keys and what is between
// them is keys, as ever.
TEST(KeyDecoder, WithoutBracketedPasteTheMarksAreNoKeys) {
  expect_cases({{pasted("a\x03\r"), {not_delivered(), ch('a'), ch(3), ch(13), not_delivered()}}});
}

// --- Split input ----------------------------------------------------------------------------------

// Every row cut at every point decodes as it does in one piece.
// Every case cut at every place, the cuts dealt out in turn to shards that ctest runs side by side
// (a long case's cuts cost the most). Each cut leaves the decoder holding nothing, as a new decoder
// is, so a shard starts on a new one; the clock goes on as in one run over all the cuts.
constexpr std::size_t split_shards = 4;

class SplitInput : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SplitInput, DecodesTheSame) {
  KeyDecoder decoder;
  Clock::time_point now = start;
  std::size_t cuts = 0;
  for (const Case& c : all_cases()) {
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      now += 1s;
      if (cuts++ % split_shards != GetParam()) continue;  // another shard's
      decoder.feed(c.bytes.substr(0, cut), now);
      std::vector<Keystroke> keys = drain(decoder, now);
      decoder.feed(c.bytes.substr(cut), now);
      const std::vector<Keystroke> rest = drain(decoder, now + 1s);
      keys.insert(keys.end(), rest.begin(), rest.end());
      EXPECT_EQ(keys, c.keys) << printable(c.bytes) << " cut at " << cut;
      ASSERT_FALSE(decoder.deadline()) << printable(c.bytes) << " cut at " << cut << " leaves bytes held";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KeyDecoder, SplitInput, ::testing::Range<std::size_t>(0, split_shards));

// One byte per read, each arriving just within the wait of the one before.
TEST(KeyDecoder, ByteByByteWithinTheWaitDecodesTheSame) {
  KeyDecoder decoder(wait_of(25ms));
  Clock::time_point now = start;
  for (const Case& c : all_cases()) {
    std::vector<Keystroke> keys;
    for (char byte : c.bytes) {
      now += 24ms;
      decoder.feed(std::string(1, byte), now);
      const std::vector<Keystroke> some = drain(decoder, now);
      keys.insert(keys.end(), some.begin(), some.end());
    }
    now += 1s;
    const std::vector<Keystroke> rest = drain(decoder, now);
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_EQ(keys, c.keys) << printable(c.bytes);
  }
}

// Every sequence of the key table, aliases included, decodes as its own key however it is cut.
TEST(KeyDecoder, EveryTableEntryDecodesAsItsKeyWhereverCut) {
  const KeyTable table(127);
  KeyDecoder decoder;
  Clock::time_point now = start;
  for (const KeyEntry& entry : table.entries()) {
    for (std::size_t cut = 0; cut < entry.bytes.size(); ++cut) {
      now += 1s;
      decoder.feed(entry.bytes.substr(0, cut), now);
      decoder.feed(entry.bytes.substr(cut), now);
      EXPECT_EQ(drain(decoder, now + 1s), std::vector<Keystroke>{entry.key}) << printable(entry.bytes);
    }
  }
}

// Random bytes rich in the pieces of sequences: however they are cut, they decode the same, and once
// the wait is over nothing is held.
TEST(KeyDecoder, RandomBytesDecodeTheSameWhereverCut) {
  // The bytes to draw from; Escape and the bytes of sequences come up more often.
  std::string alphabet =
      "\x1b\x1b\x1b\x1b[[[O]P\\;;;:?$u~~ADHZ0112579\x07\r\x7f\x03"
      "a\xc3\xa9\xe2\x82";
  alphabet.push_back('\0');
  std::mt19937 random(20240611);
  // Two decoders serve every round. Once a round's wait is over they hold nothing (checked), which
  // is how a new decoder starts, so each round still begins as on a new one; building the key table
  // of a new decoder for each of thousands of rounds was nearly all of this test's time. A round
  // begins after the last one ended, as the time of a terminal goes on.
  KeyDecoder whole;
  KeyDecoder pieces;
  Clock::time_point round_start = start;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const auto length = std::uniform_int_distribution<std::size_t>(1, 40)(random);
    while (bytes.size() < length) {
      bytes += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    whole.feed(bytes, round_start);
    const std::vector<Keystroke> expected = drain(whole, round_start + 1s);
    const std::vector<TerminalReply> expected_replies = drain_replies(whole);
    ASSERT_EQ(whole.deadline(), std::nullopt) << printable(bytes);

    std::vector<Keystroke> keys;
    Clock::time_point now = round_start;
    for (std::size_t at = 0; at < bytes.size();) {
      const auto piece = std::uniform_int_distribution<std::size_t>(1, 6)(random);
      now += 20ms;  // within the wait of the piece before
      pieces.feed(bytes.substr(at, piece), now);
      at += piece;
      const std::vector<Keystroke> some = drain(pieces, now);
      keys.insert(keys.end(), some.begin(), some.end());
    }
    const std::vector<Keystroke> rest = drain(pieces, now + 1s);
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_EQ(keys, expected) << printable(bytes);
    EXPECT_EQ(drain_replies(pieces), expected_replies) << printable(bytes);
    ASSERT_EQ(pieces.deadline(), std::nullopt) << printable(bytes);
    round_start = now + 2s;
  }
}

// --- The table's lookup ---------------------------------------------------------------------------

// The lookup's binary search needs the entries in the order of their bytes, each once, whatever the
// erase character adds to them.
TEST(KeyTable, EntriesAreSortedAndEachOnce) {
  for (const std::uint8_t erase : std::initializer_list<std::uint8_t>{0x7F, 0x08, 0x17, 0x00, '#'}) {
    const KeyTable table(erase);
    const std::vector<KeyEntry>& entries = table.entries();
    ASSERT_FALSE(entries.empty());
    for (std::size_t i = 1; i < entries.size(); ++i) {
      EXPECT_LT(entries[i - 1].bytes, entries[i].bytes)
          << "erase " << int{erase} << ": " << printable(entries[i - 1].bytes) << " before "
          << printable(entries[i].bytes);
    }
  }
}

// The lookup in the two sorted tables side by side gives what a lookup in the one table of all their
// entries gives, done here the plain way: for every entry, every start of it, and it with a byte
// behind, whatever the erase character.
TEST(KeyTable, LookupIsTheOneMergedTablesLookup) {
  auto merged_lookup = [](const std::vector<KeyEntry>& entries, std::string_view bytes) {
    if (bytes.empty()) return KeyMatch{KeyMatch::Kind::partial, 0, {}};
    std::optional<KeyMatch> longest;
    for (const KeyEntry& entry : entries) {
      if (entry.bytes.size() > bytes.size() && std::string_view(entry.bytes).starts_with(bytes))
        return KeyMatch{KeyMatch::Kind::partial, 0, {}};
      if (bytes.starts_with(entry.bytes) && (!longest || entry.bytes.size() > longest->length))
        longest = KeyMatch{KeyMatch::Kind::complete, entry.bytes.size(), entry.key};
    }
    return longest.value_or(KeyMatch{});
  };
  for (const std::uint8_t erase : std::initializer_list<std::uint8_t>{0x7F, 0x08, 0x17, 0x00, '#', 0x1B}) {
    const KeyTable table(erase);
    const std::vector<KeyEntry> entries = table.entries();
    std::vector<std::string> probes{"",       "q",       "\x1b\x1b", "\x1b[1;9A", std::string(1, '\0'),
                                    "\x1b[[", "\xc3\xa9"};
    for (const KeyEntry& entry : entries) {
      for (std::size_t length = 1; length <= entry.bytes.size(); ++length)
        probes.push_back(entry.bytes.substr(0, length));
      probes.push_back(entry.bytes + "x");
      probes.push_back(entry.bytes + "\x1b");
    }
    for (const std::string& bytes : probes) {
      const KeyMatch ours = table.lookup(bytes);
      const KeyMatch merged = merged_lookup(entries, bytes);
      EXPECT_EQ(ours.kind, merged.kind) << "erase " << int{erase} << ": " << printable(bytes);
      EXPECT_EQ(ours.length, merged.length) << "erase " << int{erase} << ": " << printable(bytes);
      if (ours.kind == KeyMatch::Kind::complete) {
        EXPECT_EQ(ours.key, merged.key) << "erase " << int{erase} << ": " << printable(bytes);
      }
    }
  }
}

TEST(KeyTable, LookupIsCompletePartialOrNone) {
  const KeyTable table(127);
  using Kind = KeyMatch::Kind;
  struct LookupCase {
    std::string bytes;
    Kind kind;
    std::size_t length;
  };
  const std::vector<LookupCase> cases = {
      {"\x1b[1;5D", Kind::complete, 6},
      {"\x1b[1;5Dx", Kind::complete, 6},  // what follows is not part of it
      {"\x1b[1;5", Kind::partial, 0},
      {"\x1b", Kind::partial, 0},
      {"\x1bO", Kind::partial, 0},
      {"\x1b\x1b[", Kind::partial, 0},  // rxvt's Alt-Up under way
      {"\x1b"
       "a",
       Kind::complete, 2},
      {"\x1b[1;9A", Kind::none, 0},
      {"q", Kind::none, 0},
      {"\x7f", Kind::complete, 1},
  };
  for (const LookupCase& c : cases) {
    const KeyMatch match = table.lookup(c.bytes);
    EXPECT_EQ(match.kind, c.kind) << printable(c.bytes);
    EXPECT_EQ(match.length, c.length) << printable(c.bytes);
  }
}

// st sends CSI P for Delete and CSI 4 h for Insert while the keypad is not in its application mode.
// CSI 4 h is Insert wherever it comes from; CSI P is Delete only where the terminal is st, F1 (the
// keyboard protocol's and older terminals' form) elsewhere.
TEST(KeyDecoder, StEditingKeys) {
  KeyDecoder::Options st;
  st.delete_is_csi_p = true;
  expect_cases({{"\x1b[4h", {ext(82)}},
                {"\x1b[P", {ext(59)}},
                {"\x1b[3~\x1b[2~", {ext(83), ext(82)}},
                {"5\x1b[4h1", {ch('5'), ext(82), ch('1')}}});
  expect_cases({{"\x1b[P", {ext(83)}},
                {"\x1b[4h", {ext(82)}},
                {"\x1b[3~", {ext(83)}},
                {"\x1b[1;5P", {ext(94)}},
                {"\x1bOP", {ext(59)}},
                {"7\x1b[P\x1b[P8", {ch('7'), ext(83), ext(83), ch('8')}}},
               st);
  // Byte by byte, each within the wait.
  KeyDecoder decoder(st);
  for (char byte : std::string("\x1b[P\x1b[4h")) decoder.feed(std::string(1, byte), start);
  EXPECT_EQ(drain(decoder, start + 1s), (std::vector<Keystroke>{ext(83), ext(82)}));
  // Once the terminal is known to be another, CSI P is F1 again.
  decoder.set_delete_is_csi_p(false);
  decoder.feed("\x1b[P", start);
  EXPECT_EQ(drain(decoder, start + 1s), (std::vector<Keystroke>{ext(59)}));
}

}  // namespace
}  // namespace host
