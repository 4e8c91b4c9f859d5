// LD_PRELOAD shim: logs the size and time of every write() to standard output into the file named
// by ZORBL_BENCH_WRITE_LOG, so that a benchmark can tell one picture from the next in the byte
// stream of a terminal. The log is written with the raw system call, never through write() itself.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "bench/write_log.hpp"

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

WriteFunction real_write() {
  static const auto function = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  return function;
}

int log_fd() {
  static const int fd = [] {
    const char* path = std::getenv(bench::write_log_variable);
    return path ? static_cast<int>(
                      syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600))
                : -1;
  }();
  return fd;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  const ssize_t written = real_write()(fd, buffer, count);
  if (fd == 1 && written > 0 && log_fd() >= 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    bench::WriteRecord record;
    record.time_ns =
        static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
    record.bytes = static_cast<std::uint32_t>(written);
    syscall(SYS_write, log_fd(), &record, sizeof record);
  }
  return written;
}
