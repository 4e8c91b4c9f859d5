/*
 * Picks a program's path from the environment or the build.
 */
#include "tests/support/started_programs.hpp"

#include <cstdlib>

namespace testing_support {

const char* program_named_by(const char* variable, const char* built) {
  const char* named = std::getenv(variable);
  // May point into the environment, where a later setenv can invalidate it.
  return named != nullptr && *named != '\0' ? named : built;
}

const char* edit_program() {
  return program_named_by("ZORBL_E2E_PROGRAM", ZORBL_EDIT_BINARY);
}

}  // namespace testing_support
