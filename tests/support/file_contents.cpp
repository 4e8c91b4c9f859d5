#include "tests/support/file_contents.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// The C library's streams, because they keep the reason of a failure in errno; a path of any
// alphabet opens on Windows through the wide call.
File open_file(const std::filesystem::path& path, bool for_writing) {
  errno = 0;
#ifdef _WIN32
  return File(::_wfopen(path.c_str(), for_writing ? L"wb" : L"rb"));
#else
  return File(std::fopen(path.c_str(), for_writing ? "wb" : "rb"));
#endif
}

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int error) {
  throw std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(error) +
                           " (errno " + std::to_string(error) + ")");
}

}  // namespace

std::string file_contents(const std::filesystem::path& path) {
  const File file = open_file(path, false);
  if (!file) fail("cannot open", path, errno);
  std::string bytes;
  char buffer[16384];
  std::size_t got;
  do {
    got = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, got);
  } while (got == sizeof buffer);
  // A short read is the end of the file or an error; only the error flag tells which.
  if (std::ferror(file.get())) fail("cannot read", path, errno);
  return bytes;
}

void write_file_contents(const std::filesystem::path& path, const std::string& bytes) {
  File file = open_file(path, true);
  if (!file) fail("cannot create", path, errno);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    fail("cannot write", path, errno);
  // The stream's buffer reaches the file only here, and a full disk may refuse it only here.
  if (std::fclose(file.release()) != 0) fail("cannot write", path, errno);
}

}  // namespace testing_support
