#pragma once
// The editor, or another program, on a pseudo-terminal of its own for a test (PtyProgram), whose
// waits and checks are GoogleTest assertions: a failure names what was waited for and shows the
// screen.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "tests/support/pty_program.hpp"
#include "tests/support/vterm_screen.hpp"

namespace testing_support {

class PtySession : public PtyProgram {
 public:
  // Without a program named, the editor that the tests are built with.
  explicit PtySession(PtyOptions options = {});

  ::testing::AssertionResult wait_until(const std::function<bool(const VtermScreen&)>& holds,
                                        std::string_view what, Duration timeout = default_timeout) {
    return assertion(PtyProgram::wait_until(holds, what, timeout));
  }
  ::testing::AssertionResult wait_until_or_end(const std::function<bool(const VtermScreen&)>& holds,
                                               std::string_view what, Duration timeout = default_timeout) {
    return assertion(PtyProgram::wait_until_or_end(holds, what, timeout));
  }
  ::testing::AssertionResult wait_for_text(int row, int column, std::string_view text,
                                           Duration timeout = default_timeout) {
    return assertion(PtyProgram::wait_for_text(row, column, text, timeout));
  }
  // Checks that the modes after the end are those before the start.
  ::testing::AssertionResult modes_given_back() const;

 private:
  static ::testing::AssertionResult assertion(const WaitResult& result);
};

}  // namespace testing_support
