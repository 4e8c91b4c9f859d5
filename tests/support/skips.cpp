/*
 * Supplies the texts that the skip macros stream into GTEST_SKIP, and decides from an environment
 * variable whether something lacking also fails the test.
 */
#include "tests/support/skips.hpp"

#include <cstdlib>
#include <cstring>

namespace testing_support {

std::string reason_of(MachineSkip skip) {
  switch (skip) {
    case MachineSkip::wine_root_ignores_read_only:
      return "the read-only attribute does not refuse writing here (wine run as root)";
    case MachineSkip::running_program_writable:
      return "this system lets a running program's file be written";
    case MachineSkip::letter_case_ignored:
      return "letter case does not count here";
    case MachineSkip::no_console:
      return "this process has no console here";
    case MachineSkip::program_out_of_reach_of_nobody:
      return "the user nobody cannot reach the program here; the run as that user covers this test";
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return "an unnamed reason";
}

bool every_test_runs() {
  const char* setting = std::getenv("ZORBL_EVERY_TEST_RUNS");
  // Only exactly "1" counts; "0", "yes" or an empty value leave skipping allowed.
  return setting != nullptr && std::strcmp(setting, "1") == 0;
}

std::string lacking(const std::string& what, const char* file, int line) {
  if (every_test_runs()) {
    // Records a failure at the caller's line without leaving the function, so the text is still
    // returned for the macro's GTEST_SKIP.
    ADD_FAILURE_AT(file, line) << "lacking here: " << what
                               << " (ZORBL_EVERY_TEST_RUNS=1: every test must run, none may be skipped)";
  }
  return "lacking here: " + what;
}

}  // namespace testing_support
