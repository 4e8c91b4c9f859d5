#pragma once
// Redirected input as the keystrokes it stands for. Its bytes are the keystrokes, untranslated,
// unless the input begins with a byte-order mark: a file that Windows PowerShell 5 wrote (`>` gives
// UTF-16LE with one) or an editor saved as UTF-8 with one holds characters, and each of them is
// typed as the key with its code page 437 form (a character without one as a key without a form).
// Pure: bytes go in, in whatever pieces the reads cut, keystrokes come out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/keystroke.hpp"

namespace host {

class StreamText {
 public:
  // The keystrokes of the next bytes; what ends inside a character or a mark waits for the rest.
  std::vector<console::Keystroke> keys_of(std::string_view bytes);
  // The keystrokes of what still waits at the input's end: the bytes of an unfinished mark as they
  // are, an unfinished character as a key without a form.
  std::vector<console::Keystroke> keys_at_end();

 private:
  enum class Form : std::uint8_t { undecided, bytes, utf8, utf16le };
  void decide();
  void decode(std::vector<console::Keystroke>& keys, bool at_end);

  Form form_ = Form::undecided;
  std::string held_;             // bytes not yet made keystrokes
  char16_t high_surrogate_ = 0;  // the first half of a UTF-16 pair, waiting for its second
};

}  // namespace host
