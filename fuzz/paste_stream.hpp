#pragma once
// Pastes built from fuzz bytes for the key decoder's fuzz target, with the keystrokes that each
// must type: printable characters, every control byte (Escape, CR, LF, Ctrl-C, Delete, ...), UTF-8
// characters with and without a code page 437 form, the glyphs of control codes, C1 controls,
// bytes that make no character, and the end mark's beginning without its end, between the marks of
// bracketed paste.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/keystroke.hpp"

namespace fuzzing {

struct PasteStream {
  std::string bytes;                     // the marks and the text between them
  std::vector<console::Keystroke> keys;  // what the paste types
};

// One paste of the fuzz bytes' text, at most about `byte_limit` bytes long.
PasteStream build_paste_stream(std::span<const std::uint8_t> program, std::size_t byte_limit);

}  // namespace fuzzing
