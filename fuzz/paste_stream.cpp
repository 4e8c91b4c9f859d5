#include "fuzz/paste_stream.hpp"

#include <string_view>

namespace fuzzing {

namespace {

using console::Keystroke;

// A piece of pasted text and what it types.
struct Piece {
  std::string_view bytes;
  std::vector<Keystroke> keys;
};

// What the bytes from 0x80 up stand for.
const std::vector<Piece>& other_pieces() {
  static const std::vector<Piece> pieces = {
      {"\xc3\xa9", {Keystroke::character(0x82)}},      // é
      {"\xc2\xa3", {Keystroke::character(0x9C)}},      // £
      {"\xe2\x96\x91", {Keystroke::character(0xB0)}},  // ░
      {"\xe2\x88\x92", {Keystroke::without_form()}},   // − has no form
      {"\xf0\x9f\x98\x80", {Keystroke::without_form()}},
      {"\xe2\x99\xa5", {Keystroke::without_form()}},  // ♥, the glyph of Ctrl-C's code
      {"\xe2\x86\x90", {Keystroke::without_form()}},  // ←, Escape's
      {"\xe2\x99\xaa", {Keystroke::without_form()}},  // ♪, Enter's
      {"\xc2\x85", {}},                               // NEL, a C1 control
      {"\xc2\x9b", {}},                               // CSI as a C1 control
      {"\xff", {}},                                   // no character
      {"\xc3", {}},                                   // a character cut short
      {"\x1b[201",
       {Keystroke::character('['), Keystroke::character('2'), Keystroke::character('0'),
        Keystroke::character('1')}},  // the end mark without its end
      {"\x1b[200~",
       {Keystroke::character('['), Keystroke::character('2'), Keystroke::character('0'),
        Keystroke::character('0'), Keystroke::character('~')}},
  };
  return pieces;
}

}  // namespace

PasteStream build_paste_stream(std::span<const std::uint8_t> program, std::size_t byte_limit) {
  PasteStream paste;
  std::string text;
  bool after_cr = false;
  for (const std::uint8_t byte : program) {
    if (text.size() >= byte_limit) break;
    Piece piece;
    const char plain = static_cast<char>(byte);
    if (byte >= 0x80) {
      piece = other_pieces()[byte % other_pieces().size()];
    } else if (byte == '\r' || (byte == '\n' && !after_cr)) {
      piece = {std::string_view(&plain, 1), {Keystroke::character(13)}};
    } else if (byte >= 0x20 && byte < 0x7F) {
      piece = {std::string_view(&plain, 1), {Keystroke::character(byte)}};
    } else {
      piece = {std::string_view(&plain, 1), {}};  // a control, CR LF's LF among them: dropped
    }
    // A byte that makes no character, or one cut short, stops at the next byte only where that
    // cannot go on with it: an ASCII byte comes after it.
    const bool unfinished = piece.bytes == "\xff" || piece.bytes == "\xc3";
    // Nothing in the text may make the end mark: its last byte is changed where it would.
    const std::string_view end_so_far = "\x1b[201";
    const bool ends_paste = plain == '~' && text.size() >= end_so_far.size() &&
                            std::string_view(text).substr(text.size() - end_so_far.size()) == end_so_far;
    if (ends_paste) {
      static const char bang = '!';
      piece = {std::string_view(&bang, 1), {Keystroke::character('!')}};
    }
    text += piece.bytes;
    paste.keys.insert(paste.keys.end(), piece.keys.begin(), piece.keys.end());
    if (unfinished) {
      text += 'x';
      paste.keys.push_back(Keystroke::character('x'));
    }
    after_cr = piece.bytes == "\r";
  }
  paste.bytes = "\x1b[200~" + text + "\x1b[201~";
  return paste;
}

}  // namespace fuzzing
