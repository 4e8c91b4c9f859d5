#pragma once
// Binary file access: files opened by name under a small number, bytes replaced at a position
// counted from 1. Every failure throws Failure with its error number.

#include <array>
#include <cstdint>
#include <optional>

#include "console/file_host.hpp"
#include "console/text.hpp"

namespace console {

class FileTable {
 public:
  explicit FileTable(FileHost& host) : host_(host) {}

  void open_binary(const Text& name, int file_number);
  void write_at(int file_number, std::int32_t position, const Text& bytes);
  void close_file(int file_number);
  // Closes every open file; used by the closing sequence, never fails.
  void close_all() noexcept;
  bool is_open(int file_number) const;

 private:
  struct OpenFile {
    FileHost::Handle handle;
    std::int64_t position;  // offset of the next byte
  };
  FileHost& host_;
  std::array<std::optional<OpenFile>, 256> files_{};
};

// Rounds to the nearest whole number, ties to even; Failure "Overflow" outside -32768..32767.
std::int16_t round_to_int(float value);
// A text of one byte; Failure "Illegal function call" outside 0..255.
Text byte_of(int code);

}  // namespace console
