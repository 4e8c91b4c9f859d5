/*
 * Joins the sequences in a stack buffer and passes them on with one WriteConsoleW call.
 */
#include "host/windows/console_sequences.hpp"

#include <iterator>

namespace host {

void write_sequences(HANDLE output, std::initializer_list<std::string_view> sequences) {
  wchar_t text[64];
  DWORD length = 0;
  for (const std::string_view sequence : sequences) {
    for (const char c : sequence) {
      // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended.
      if (length < std::size(text)) text[length++] = static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
  }
  DWORD written = 0;
  WriteConsoleW(output, text, length, &written, nullptr);
}

}  // namespace host
