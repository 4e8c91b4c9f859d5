#pragma once
// A finding of a fuzz target: the broken property is printed and the run aborts, so that libFuzzer
// keeps the input that broke it as a crash artifact.

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// Prints "finding: <what>" and any details the caller printed before, then aborts.
[[noreturn]] inline void finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// Aborts with `what` unless `holds`.
inline void require(bool holds, const char* what) {
  if (!holds) finding(what);
}

}  // namespace fuzzing
