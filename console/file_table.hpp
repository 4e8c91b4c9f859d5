#pragma once
// Binary file access: the table of open files, each opened by name under a small number, with its
// bytes read and replaced at a position counted from 1. Every failure throws Failure with its error
// number; nothing returns an error code.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/file_host.hpp"
#include "console/text.hpp"

namespace console {

class FileTable {
 public:
  explicit FileTable(FileHost& host) : host_(host) {}

  // Opens `name` under `file_number` (1..255) for reading and writing, else writing only, else
  // reading only; a missing file is created empty first. Never shortens a file.
  void open_binary(const Text& name, int file_number);
  // Opens the existing `name` under `file_number` for reading only, with the same checks of the
  // name and the number; a missing file fails with "File not found" and is never created.
  void open_for_reading(const Text& name, int file_number);
  // Reads at most `count` bytes from `position` (1 is the first byte); fewer, or none, where the
  // file ends first.
  Text read_at(int file_number, std::int32_t position, std::size_t count);
  // Writes all of `bytes` from `position` (1 is the first byte) in one write; a write past the end
  // grows the file with zero bytes. A short write closes the file and fails with "Disk full". A
  // file that its open created is removed again when a write to it fails, so that a failed first
  // edit leaves no empty file behind; a file that was there keeps every byte it had.
  void write_at(int file_number, std::int32_t position, const Text& bytes);
  // Closes the file and frees its number; a free number is left alone. A file that its open created
  // is removed again when the close finds that what was written did not reach the disk.
  void close_file(int file_number);
  // Closes every open file; used by the closing sequence, never fails.
  void close_all() noexcept;
  bool is_open(int file_number) const;
  // The name under which the last open found its file: the entry's own spelling where it differs
  // from the name given (ZORBL.CFG), else the name given. Empty before the first open.
  const std::string& found_name() const { return found_name_; }

 private:
  struct OpenFile {
    FileHost::Handle handle;
    std::int64_t position;  // offset of the next byte
    // Why writing was refused when the file could be opened for reading only; none otherwise.
    FileRefusal write_refusal;
    // The host's name of a file that this open created; empty for a file that was there.
    std::string created;
  };
  std::optional<OpenFile>& slot(int file_number) { return files_[static_cast<std::size_t>(file_number)]; }
  // The host's open of `spelled` (the host's form of `name`), noting the name the file was found as.
  FileHost::OpenResult open_existing(const Text& name, const std::string& spelled, FileHost::Access access);
  // Closes the file under `file_number` after a failed write and frees its number; a file its open
  // created is removed.
  void give_up(int file_number) noexcept;
  // The checks of a name and a number that come before the host is asked, in their order.
  void check_name_and_number(const Text& name, int file_number);

  FileHost& host_;
  std::string found_name_;
  std::array<std::optional<OpenFile>, 256> files_{};  // index 0 is never used
};

}  // namespace console
