/*
 * Keeps the open files in a table indexed by file number and passes the real work to the FileHost.
 * A filled slot means an open file, so closing a file also empties its slot.
 */
#include "console/binary_files.hpp"

#include <cmath>

#include "console/failure.hpp"

namespace console {

// Placeholder until the full file access lands: opens and writes without the checks.
void FileTable::open_binary(const Text& name, int file_number) {
  auto result = host_.open_existing(name, FileHost::Access::read_write);
  if (result.refusal == FileRefusal::not_found) {
    host_.create(name);
    result = host_.open_existing(name, FileHost::Access::read_write);
  }
  // Also reached when the file was missing and still can't be opened after being created.
  if (result.refusal != FileRefusal::none) throw Failure{error::path_file_access_error};
  files_[static_cast<std::size_t>(file_number)] = OpenFile{result.handle, 0};
}

void FileTable::write_at(int file_number, std::int32_t position, const Text& bytes) {
  auto& file = files_[static_cast<std::size_t>(file_number)];
  // Positions count from 1 and the host's offsets from 0, so position 1 seeks to offset 0.
  host_.seek(file->handle, position - 1);
  host_.write(file->handle, bytes);
}

void FileTable::close_file(int file_number) {
  if (file_number < 1 || file_number > 255) return;
  auto& file = files_[static_cast<std::size_t>(file_number)];
  if (!file) return;
  host_.close(file->handle);
  file.reset();
}

// Emptying each slot makes a second call harmless.
void FileTable::close_all() noexcept {
  for (auto& file : files_) {
    if (file) host_.close(file->handle);
    file.reset();
  }
}

bool FileTable::is_open(int file_number) const {
  return file_number >= 1 && file_number <= 255 && files_[static_cast<std::size_t>(file_number)].has_value();
}

std::int16_t round_to_int(float value) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<std::int16_t>(std::nearbyint(value));
}

Text byte_of(int code) { return Text(1, static_cast<char>(code)); }

}  // namespace console
