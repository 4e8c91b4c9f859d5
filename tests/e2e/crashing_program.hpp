#pragma once
// The test-only program that crashes on purpose (crashing_program.cpp): ZORBL_E2E_CRASHING_PROGRAM,
// or this build's.

#include "tests/support/started_programs.hpp"

inline const char* crashing_program() {
  return testing_support::program_named_by("ZORBL_E2E_CRASHING_PROGRAM", ZORBL_CRASHING_PROGRAM);
}
