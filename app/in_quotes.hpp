#pragma once
// A text from the command line or the file system, fit to be written into a message: whatever the
// user gave must not reach the terminal as a control character, nor change unseen how the rest of
// the line is shown.

#include <string>
#include <string_view>

namespace app {

// What the messages' reader can be shown as it is.
struct QuotingRules {
  // Characters outside ASCII, in UTF-8, as they are; otherwise every byte from 0x80 on is escaped,
  // for a terminal that is not in UTF-8 takes some of them (0x9B, CSI) for controls.
  bool utf8 = true;
  // A backslash doubled, so that it cannot be taken for an escape; not where it separates the
  // parts of a path (Windows), which are shown as typed.
  bool backslash_doubled = true;
};

// `text` in single quotes. Control characters (C0, DEL and the C1 range U+0080 to U+009F), the
// characters that change how text is shown without being seen (the bidirectional controls U+202A
// to U+202E and U+2066 to U+2069, U+200B to U+200F, U+2028, U+2029, U+FEFF) and bytes that are not
// part of a UTF-8 character are written as \xHH, byte by byte; every other character as it is,
// within the rules.
std::string in_quotes(std::string_view text, QuotingRules rules);

// The same, by the rules of this program's standard error: UTF-8 where its locale is (always on
// Windows, whose messages are written in wide characters), backslashes shown once where they
// separate paths.
std::string in_quotes(std::string_view text);

}  // namespace app
