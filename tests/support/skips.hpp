#pragma once
// Why a test does not run on this machine, in one of two ways:
//
// - The machine lacks what the test needs (a tool, a device, a facility of the system):
//   ZORBL_SKIP_LACKING("groff"). In `make check` and in a user's own ctest the test is skipped;
//   where ZORBL_EVERY_TEST_RUNS=1 is set (`make test` sets it, for there every test is meant to run
//   and the dependencies are installed first), the test fails instead, naming what was lacking.
// - The test does not apply to this machine, for one of the reasons of MachineSkip below, the one
//   list of them: ZORBL_SKIP_ON_THIS_MACHINE(MachineSkip::...). Skipped everywhere.

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

enum class MachineSkip {
  // Wine keeps a file's read-only attribute as its Unix permissions, which do not hold for root.
  wine_root_ignores_read_only,
  // The kernel lets a running program's file be opened for writing (no ETXTBSY).
  running_program_writable,
  // The file system does not tell names apart by their letter case (Windows, and wine on it).
  letter_case_ignored,
  // The test process has no console of its own (the Windows tests run under wine with their
  // output to a pipe): the end-to-end tests run the program on one.
  no_console,
  // The program lies where the user nobody cannot reach it (a clone under /root): the run as an
  // ordinary user (`make test-unprivileged`) runs the test instead.
  program_out_of_reach_of_nobody,
};

// The reason of the skip, as the test's output shows it.
std::string reason_of(MachineSkip skip);

// Whether every test must run here (ZORBL_EVERY_TEST_RUNS=1).
bool every_test_runs();

// Fails the test at `file`:`line` where every test must run; the text of the skip otherwise.
std::string lacking(const std::string& what, const char* file, int line);

}  // namespace testing_support

#define ZORBL_SKIP_LACKING(what) GTEST_SKIP() << ::testing_support::lacking((what), __FILE__, __LINE__)
#define ZORBL_SKIP_ON_THIS_MACHINE(skip) GTEST_SKIP() << ::testing_support::reason_of(skip)
