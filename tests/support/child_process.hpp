#pragma once
// A check run in a forked child process, for what changes the process itself (its user, its
// limits, its mounts): the child hands back a text, or says why the machine does not allow the
// check, and the test compares the text.
//
//   const ChildResult result = in_child([] { setrlimit(...); return run_something(); });
//   if (!expect_child_result(result, "what the run should show")) return;

#include <functional>
#include <string>

namespace testing_support {

// Thrown by a check in a child when the machine the tests run on does not allow it.
struct Unavailable {
  std::string reason;
};

struct ChildResult {
  enum class End { completed, skipped, broke } end = End::broke;
  std::string text;  // what the check returned, why it was skipped, or how it broke
};

// Runs `check` in a forked child and hands back the text it returns. A child that hangs is ended
// by an alarm, so that a hang shows as a failure instead of a stuck run.
ChildResult in_child(const std::function<std::string()>& check);

// Expects that the child ran its check to its end and returned `expected`; false when it did not.
// A check the machine does not allow (Unavailable) is a lack (tests/support/skips.hpp): the test is
// skipped, or fails where every test must run. The caller returns when the answer is false.
bool expect_child_result(const ChildResult& result, const std::string& expected);

}  // namespace testing_support
