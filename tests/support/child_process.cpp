/*
 * Runs a check in a forked child and turns its outcome into a gtest verdict in the parent. The
 * child's text travels through a pipe, while its exit status says how to take it: 0 for a returned
 * text, 77 for Unavailable, 2 for a std::exception. in_child folds both into a ChildResult, on
 * which expect_child_result skips, fails or compares.
 */
#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

#include "tests/support/skips.hpp"

namespace testing_support {

ChildResult in_child(const std::function<std::string()>& check) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(20);
    std::string text;
    int status = 0;
    try {
      text = check();
    } catch (const Unavailable& unavailable) {
      text = unavailable.reason;
      status = 77;
    } catch (const std::exception& error) {
      text = error.what();
      status = 2;
    }
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t n = ::write(channel[1], text.data() + sent, text.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(status);
  }
  ::close(channel[1]);
  ChildResult result;
  char buffer[4096];
  // Ends at end of file, so the parent's own write end must be closed first. Reading comes before
  // waitpid because a child with more text than the pipe holds blocks until it is read.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    result.text.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    result.end = ChildResult::End::completed;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
    result.end = ChildResult::End::skipped;
  } else {
    result.text = (WIFSIGNALED(status) ? "the child was ended by signal " + std::to_string(WTERMSIG(status))
                                       : "the child failed: " + result.text);
  }
  return result;
}

bool expect_child_result(const ChildResult& result, const std::string& expected) {
  if (result.end == ChildResult::End::skipped) {
    // The lambda takes the macro's bare return, which a function returning bool cannot contain.
    [&] { ZORBL_SKIP_LACKING(result.text); }();
    return false;
  }
  EXPECT_EQ(result.end, ChildResult::End::completed) << result.text;
  if (result.end != ChildResult::End::completed) return false;
  EXPECT_EQ(result.text, expected);
  return true;
}

}  // namespace testing_support
