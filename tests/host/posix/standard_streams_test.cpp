// The standard streams made safe at the start, in a child process that closes some of them first:
// each closed one is the null device afterwards, readable for input and writable for output, and
// the ones that were open are left as they were.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host/process_services.hpp"
#include "tests/support/child_process.hpp"

namespace {

using testing_support::expect_child_result;
using testing_support::in_child;

struct Closed {
  const char* name;
  bool closed[3];
};

void PrintTo(const Closed& closed, std::ostream* out) {
  *out << closed.name;
}

// What stands on `fd`: the null device and how it may be used, or what was there before.
std::string what_is_on(int fd, const struct stat& before) {
  struct stat now {};
  struct stat null {};
  if (::fstat(fd, &now) != 0) return "closed";
  if (::stat("/dev/null", &null) != 0) return "no /dev/null";
  if (now.st_dev == before.st_dev && now.st_ino == before.st_ino) return "kept";
  if (!S_ISCHR(now.st_mode) || now.st_rdev != null.st_rdev) return "something else";
  switch (::fcntl(fd, F_GETFL) & O_ACCMODE) {
    case O_RDONLY:
      return "null for reading";
    case O_WRONLY:
      return "null for writing";
    default:
      return "null for both";
  }
}

class StandardStreams : public ::testing::TestWithParam<Closed> {};

TEST_P(StandardStreams, ClosedOnesAreTheNullDeviceAndOpenOnesStay) {
  const Closed& closed = GetParam();
  std::string expected;
  for (int fd = 0; fd < 3; ++fd) {
    expected += std::to_string(fd) + ": " +
                (!closed.closed[fd] ? "kept"
                 : fd == 0          ? "null for reading"
                                    : "null for writing") +
                "; ";
  }
  const auto result = in_child([&] {
    // Each stream a pipe of its own first, so that one left open is told apart from the null
    // device that comes in place of a closed one (standard input may be the null device already).
    struct stat before[3] = {};
    for (int fd = 0; fd < 3; ++fd) {
      int ends[2];
      if (::pipe(ends) != 0 || ::dup2(ends[fd == 0 ? 0 : 1], fd) != fd) return std::string("no pipe");
      ::fstat(fd, &before[fd]);
    }
    for (int fd = 0; fd < 3; ++fd) {
      if (closed.closed[fd]) ::close(fd);
    }
    host::make_standard_streams_safe();
    std::string seen;
    for (int fd = 0; fd < 3; ++fd) seen += std::to_string(fd) + ": " + what_is_on(fd, before[fd]) + "; ";
    return seen;
  });
  expect_child_result(result, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Closed, StandardStreams,
    ::testing::Values(Closed{"None", {false, false, false}}, Closed{"Input", {true, false, false}},
                      Closed{"Output", {false, true, false}}, Closed{"Error", {false, false, true}},
                      Closed{"InputAndError", {true, false, true}},
                      Closed{"OutputAndError", {false, true, true}}, Closed{"All", {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
