/*
 * Reads a log of fixed-size write records back into memory, and appends the mark that closes a
 * picture.
 */
#include "bench/write_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace bench {

std::vector<WriteRecord> read_write_log(const std::string& path) {
  std::vector<WriteRecord> records;
  std::ifstream in(path, std::ios::binary);
  // An incomplete record at the end of the file fails the read and is dropped.
  WriteRecord record;
  while (in.read(reinterpret_cast<char*>(&record), sizeof record)) records.push_back(record);
  return records;
}

void mark_picture_end() {
  static const int fd = [] {
    const char* path = std::getenv(write_log_variable);
    return path ? ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
  }();
  if (fd < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The byte count keeps its default of 0, which is what makes this record a mark.
  WriteRecord record;
  record.time_ns =
      static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
  [[maybe_unused]] const ssize_t n = ::write(fd, &record, sizeof record);
}

}  // namespace bench
