/*
 * Turns PtyProgram's wait results and saved terminal modes into GoogleTest assertions, and settles
 * which program runs before the base is built.
 */
#include "tests/support/pty_session.hpp"

#include <utility>

#include "tests/support/started_programs.hpp"

namespace testing_support {

namespace {

// Called from the initializer list, because the base takes its options at construction; a program
// already named is kept.
PtyOptions with_program(PtyOptions options) {
  if (options.program.empty()) options.program = edit_program();
  return options;
}

}  // namespace

PtySession::PtySession(PtyOptions options) : PtyProgram(with_program(std::move(options))) {}

::testing::AssertionResult PtySession::assertion(const WaitResult& result) {
  if (result) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << result.failure;
}

::testing::AssertionResult PtySession::modes_given_back() const {
  // Has to come first: the comparison and the message below dereference modes_after().
  if (!modes_after())
    return ::testing::AssertionFailure() << "the terminal's modes after the end are unknown";
  if (same_modes(modes_before(), *modes_after())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the terminal's modes were " << stty_g(modes_before()) << " before the start and are "
         << stty_g(*modes_after()) << " after the end";
}

}  // namespace testing_support
