#pragma once
// Streams of a terminal's answers to the start-up questions, with typed characters between them,
// built from fuzz bytes for the key decoder's fuzz target: the answers are the ones terminals give
// (the device attributes, the mode and flags reports, the strings of XTVERSION, DECRQSS, XTGETTCAP
// and OSC), their numbers and texts taken from the fuzz bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzzing {

struct AnswerStream {
  std::string bytes;
  std::string typed;  // the plain characters between the answers, in order
};

// Answers and plain characters until the bytes are used up or the stream reaches `byte_limit`.
AnswerStream build_answer_stream(std::span<const std::uint8_t> program, std::size_t byte_limit);

}  // namespace fuzzing
