#pragma once
// Key streams of known shape for the key decoder's fuzz target: plain printable characters and
// complete escape sequences (CSI, SS3, OSC and DCS strings, the Linux console's function keys), built
// from fuzz bytes,
// and the check that the keystrokes decoded from such a stream keep every byte of a sequence out of
// the typed characters.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/keystroke.hpp"

namespace fuzzing {

struct StreamToken {
  bool sequence = false;  // an escape sequence; otherwise one plain character
  std::string bytes;
};

// Turns fuzz bytes into tokens until they are used up or the stream reaches `byte_limit` bytes.
std::vector<StreamToken> build_key_stream(std::span<const std::uint8_t> program, std::size_t byte_limit);

std::string stream_bytes(const std::vector<StreamToken>& tokens);

// Whether the keystrokes can be what the tokens give: each plain character the character keystroke of
// its code, each sequence at most one keystroke, a character keystroke only where the sequence is a
// report of a typed character (CSI <code> u, CSI 27 ; <modifiers> ; <code> ~).
bool keeps_sequences_whole(const std::vector<StreamToken>& tokens,
                           const std::vector<console::Keystroke>& keys);

}  // namespace fuzzing
