#pragma once
// The log of a benchmarked process's writes to its terminal: one record per write() to standard
// output, kept by the write-log shim (LD_PRELOAD) in the file named by ZORBL_BENCH_WRITE_LOG. A
// program may add a record of size 0 to mark the end of a picture that took several writes.

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

inline constexpr const char* write_log_variable = "ZORBL_BENCH_WRITE_LOG";

struct WriteRecord {
  std::uint64_t time_ns = 0;  // CLOCK_MONOTONIC when the write returned
  std::uint32_t bytes = 0;    // bytes written; 0 marks the end of a picture
  std::uint32_t reserved = 0;
};
static_assert(sizeof(WriteRecord) == 16);

// The records of a log file, in the order they were written.
std::vector<WriteRecord> read_write_log(const std::string& path);

// Appends the end-of-picture mark to the log named in the environment, if there is one.
void mark_picture_end();

}  // namespace bench
