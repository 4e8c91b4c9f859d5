/*
 * Feeds byte streams to StreamText and compares the keystrokes that come out with those expected,
 * both for plain bytes and for text announced by a UTF-16LE or UTF-8 mark. A StreamText carries
 * state from one call to the next, so each stream gets its own object, takes its pieces in order
 * and is asked last for what is still waiting. The table is run at several piece sizes, and a
 * separate test checks how early keys are handed out.
 */
#include "host/stream_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

using console::Keystroke;

std::vector<Keystroke> characters(std::string_view codes) {
  std::vector<Keystroke> keys;
  // Where char is signed, 0x82 would be negative; the cast keeps it as the byte 0x82.
  for (const char c : codes) keys.push_back(Keystroke::character(static_cast<std::uint8_t>(c)));
  return keys;
}

// Every key of `bytes`, fed in pieces of `piece` bytes, and what waits at the end.
std::vector<Keystroke> keys_in_pieces(const std::string& bytes, std::size_t piece) {
  StreamText text;
  std::vector<Keystroke> keys;
  // The piece size must be above zero or the loop would not advance. substr shortens the last
  // piece: "217\r" in pieces of 3 is fed as "217" and then "\r".
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const auto some = text.keys_of(std::string_view(bytes).substr(at, piece));
    keys.insert(keys.end(), some.begin(), some.end());
  }
  // Bytes still undecided come out only here, such as EF BB, which could have become a UTF-8 mark,
  // or the C3 of an unfinished character.
  const auto last = text.keys_at_end();
  keys.insert(keys.end(), last.begin(), last.end());
  return keys;
}

// UTF-16LE, as Windows PowerShell 5's `>` writes it.
std::string utf16le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // The low byte goes first: U+20AC becomes AC 20.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

struct StreamCase {
  const char* title;
  std::string bytes;
  std::vector<Keystroke> keys;
};

TEST(StreamText, BytesAreKeysUnlessAMarkSaysTheyAreText) {
  const Keystroke no_form = Keystroke::without_form();
  std::vector<Keystroke> with_e_acute = characters("2");
  // 0x82 is the code page 437 form of U+00E9, so the UTF-16LE and UTF-8 cases share this expected
  // list.
  with_e_acute.push_back(Keystroke::character(0x82));
  const StreamCase cases[] = {
      {"plain bytes", "217\r", characters("217\r")},
      {"bytes from 0x80 on as they are", "\x82\xFF\r", characters("\x82\xFF\r")},
      {"UTF-16LE with its mark", "\xFF\xFE" + utf16le(u"217\r\n"), characters("217\r\n")},
      {"UTF-16LE: a character with a code page 437 form", "\xFF\xFE" + utf16le(u"2\u00E9"), with_e_acute},
      {"UTF-16LE: a character without one", "\xFF\xFE" + utf16le(u"\u20AC"), {no_form}},
      {"UTF-16LE: a pair of surrogates is one character",
       "\xFF\xFE" + utf16le(u"\U0001F600"
                            u"1"),
       {no_form, Keystroke::character('1')}},
      {"UTF-16LE: a lone surrogate",
       "\xFF\xFE" + utf16le(u"\xD800"
                            u"1"),
       {no_form, Keystroke::character('1')}},
      {"UTF-16LE: an odd last byte", "\xFF\xFE" + utf16le(u"1") + "x", {Keystroke::character('1'), no_form}},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "2\xC3\xA9",
       with_e_acute},
      {"UTF-8: a character without a form", "\xEF\xBB\xBF\xE2\x82\xAC", {no_form}},
      {"UTF-8: bytes of no character",
       "\xEF\xBB\xBF\xFF"
       "1",
       {no_form, Keystroke::character('1')}},
      {"UTF-8: unfinished at the end",
       "\xEF\xBB\xBF"
       "1\xC3",
       {Keystroke::character('1'), no_form}},
      // Only at the very start is a mark a mark.
      {"a mark later is bytes", "1\xFF\xFE", characters("1\xFF\xFE")},
      {"the start of a mark alone is its bytes", "\xEF\xBB", characters("\xEF\xBB")},
      {"a byte that begins a mark, then another",
       "\xEF"
       "1",
       characters("\xEF"
                  "1")},
      {"a big-endian mark is bytes", "\xFE\xFF", characters("\xFE\xFF")},
      {"empty", "", {}},
  };
  // Pieces of one byte cut every mark, surrogate pair and multi-byte character apart, while 1000
  // is longer than any case and feeds it whole.
  for (const StreamCase& c : cases) {
    // Split input is normal: the same keys whatever pieces the reads cut.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1000}})
      EXPECT_EQ(keys_in_pieces(c.bytes, piece), c.keys) << c.title << ", in pieces of " << piece;
  }
}

// Nothing is held back that the bytes so far decide: a plain file's first key comes with its byte.
TEST(StreamText, PlainBytesAreNotHeldBack) {
  StreamText text;
  EXPECT_EQ(text.keys_of("2"), characters("2"));
  // The same two bytes that would be a mark at the start are plain keys here, because "2" has
  // already gone by.
  EXPECT_EQ(text.keys_of("\xFF\xFE"), characters("\xFF\xFE"));
  StreamText marked;
  // After the mark, "2" is only the low half of a UTF-16 unit, so no key can be given yet.
  EXPECT_EQ(marked.keys_of("\xFF\xFE"
                           "2"),
            std::vector<Keystroke>{});
  // The zero byte completes the unit 0x0032, which is "2". It is built with a length because a
  // string literal would end at the zero and feed nothing.
  EXPECT_EQ(marked.keys_of(std::string(1, '\0')), characters("2"));
}

}  // namespace
}  // namespace host
