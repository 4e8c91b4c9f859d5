#include "console/file_table.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"

namespace console {

namespace {

constexpr int first_file_number = 1;
constexpr int last_file_number = 255;

bool valid_file_number(int file_number) {
  return file_number >= first_file_number && file_number <= last_file_number;
}

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// "KYBD:", "lpt1:x": a device word of four letters and a colon, in any letter case.
bool names_device(const Text& name) {
  static constexpr std::array<std::string_view, 9> devices{"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                           "LPT1", "LPT2", "LPT3", "PIPE"};
  if (name.size() < 5 || name[4] != ':') return false;
  const std::string_view word = std::string_view(name).substr(0, 4);
  return std::any_of(devices.begin(), devices.end(),
                     [word](std::string_view device) { return equal_ignoring_case(word, device); });
}

// "C:zorbl.cfg": this system has no drive letters, so a name that starts with one names a drive
// that is not there, like a drive whose directory cannot be read.
bool names_drive(const Text& name) {
  return name.size() >= 2 && is_letter(name[0]) && name[1] == ':';
}

bool forbidden_character(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 32 || byte >= 127) return true;
  return std::string_view("\"+,:;<=>[]|*?").find(c) != std::string_view::npos;
}

// The rules of a file name: its characters, no wildcards, at most one dot in a component other
// than "." and "..", and no rising above the root in a name from the root. They look at the name
// only, never at the current directory, whose depth and characters are the host's business; the
// host also judges the length.
bool acceptable_name(const Text& name) {
  if (std::any_of(name.begin(), name.end(), forbidden_character)) return false;
  const bool from_root = is_separator(name.front());
  int depth = 0;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !is_separator(name[end])) ++end;
    const std::string_view component(name.data() + start, end - start);
    if (component == "..") {
      if (from_root && depth == 0) return false;
      --depth;
    } else if (!component.empty() && component != ".") {
      if (std::count(component.begin(), component.end(), '.') > 1) return false;
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

// The name as the host spells it: backslash and slash both separate components.
std::string host_name(const Text& name) {
  std::string spelled = name;
  std::replace(spelled.begin(), spelled.end(), '\\', '/');
  return spelled;
}

bool refuses_access(FileRefusal refusal) {
  return refusal == FileRefusal::access_denied || refusal == FileRefusal::sharing_conflict ||
         refusal == FileRefusal::read_only_medium;
}

FileHost::Access next_access(FileHost::Access access) {
  return access == FileHost::Access::read_write ? FileHost::Access::write_only : FileHost::Access::read_only;
}

// The steps of file access at which the host may refuse, as bits of a set of steps.
using Steps = unsigned;
constexpr Steps create_step = 1, open_step = 2, write_step = 4, read_step = 8, close_step = 16;

// Each refusal that a step reports as an error of its own; every other refusal is "Path/File
// access error". The first row that names the refusal and the step counts.
struct RefusalError {
  FileRefusal refusal;
  std::uint8_t error_number;
  Steps steps;
};
constexpr RefusalError refusal_errors[] = {
    // At the open, only after the file was created: it is gone again.
    {FileRefusal::not_found, error::file_not_found, open_step},
    // A link to nothing stands under the name, in some spelling: nothing is created beside it or
    // at its far end.
    {FileRefusal::dangling_link, error::file_not_found, open_step},
    {FileRefusal::path_not_found, error::path_not_found, create_step | open_step},
    {FileRefusal::directory_full, error::too_many_files, create_step},
    {FileRefusal::not_a_regular_file, error::device_unavailable, open_step},
    {FileRefusal::bad_name, error::bad_file_name, create_step | open_step},
    {FileRefusal::out_of_memory, error::out_of_memory, create_step | open_step | write_step | read_step},
    // A write-protected medium, as the PC's device-failure handler reports it. (An open tries
    // again with less access; the write reports it.)
    {FileRefusal::read_only_medium, error::permission_denied, create_step | write_step},
    {FileRefusal::sharing_conflict, error::permission_denied, open_step | write_step | close_step},
    {FileRefusal::no_space, error::disk_full, close_step},
    {FileRefusal::not_ready, error::disk_not_ready, create_step | open_step | write_step | close_step},
    {FileRefusal::unknown_medium, error::disk_media_error, create_step | open_step | write_step},
    {FileRefusal::io_error, error::device_io_error, create_step | open_step | read_step | close_step},
    {FileRefusal::io_error, error::device_fault, write_step},
};

std::uint8_t error_of(FileRefusal refusal, Steps step) {
  for (const RefusalError& row : refusal_errors) {
    if (row.refusal == refusal && (row.steps & step) != 0) return row.error_number;
  }
  return error::path_file_access_error;
}

// `write_refusal` is why the open could not get write access, when it could not. On the read-only
// descriptor that it left, a write-protected medium or another program's hold on the file is what
// the user has to hear about, as the PC reports it at the first write.
std::uint8_t write_error(FileRefusal refusal, FileRefusal write_refusal) {
  if (refusal == FileRefusal::access_denied &&
      (write_refusal == FileRefusal::read_only_medium || write_refusal == FileRefusal::sharing_conflict)) {
    return error_of(write_refusal, write_step);
  }
  return error_of(refusal, write_step);
}

}  // namespace

void FileTable::check_name_and_number(const Text& name, int file_number) {
  if (name.empty()) throw Failure{error::bad_file_name_or_number};
  if (names_device(name) || names_drive(name)) throw Failure{error::device_unavailable};
  if (!acceptable_name(name)) throw Failure{error::bad_file_name};
  // Numbers outside 1 to 255 (0, -1, 256) are refused; the layer keeps none of them for itself.
  if (!valid_file_number(file_number)) throw Failure{error::bad_file_name_or_number};
  if (slot(file_number)) throw Failure{error::file_already_open};
}

FileHost::OpenResult FileTable::open_existing(const Text& name, const std::string& spelled,
                                              FileHost::Access access) {
  FileHost::OpenResult opened = host_.open_existing(spelled, access);
  found_name_ = opened.found_as.empty() ? name : opened.found_as;
  return opened;
}

void FileTable::open_binary(const Text& name, int file_number) {
  check_name_and_number(name, file_number);

  const std::string spelled = host_name(name);
  FileHost::Access access = FileHost::Access::read_write;
  FileHost::OpenResult opened = open_existing(name, spelled, access);
  // Created only when no spelling of the name stands there at all.
  bool created = false;
  if (opened.refusal == FileRefusal::not_found) {
    // The created file stays even when the open that follows fails: what stands there then may be
    // another program's by now.
    const FileHost::CreateResult creation = host_.create(spelled);
    if (creation.refusal != FileRefusal::none) throw Failure{error_of(creation.refusal, create_step)};
    created = creation.created;
    opened = open_existing(name, spelled, access);
  }
  // A file that may be read but not written opens; the refusal shows at the first write.
  FileRefusal write_refusal = FileRefusal::none;
  while (refuses_access(opened.refusal) && access != FileHost::Access::read_only) {
    write_refusal = opened.refusal;
    access = next_access(access);
    opened = open_existing(name, spelled, access);
  }
  if (opened.refusal != FileRefusal::none) throw Failure{error_of(opened.refusal, open_step)};

  slot(file_number) =
      OpenFile{opened.handle, 0, access == FileHost::Access::read_only ? write_refusal : FileRefusal::none,
               created ? spelled : std::string()};
}

void FileTable::open_for_reading(const Text& name, int file_number) {
  check_name_and_number(name, file_number);
  const FileHost::OpenResult opened = open_existing(name, host_name(name), FileHost::Access::read_only);
  if (opened.refusal != FileRefusal::none) throw Failure{error_of(opened.refusal, open_step)};
  slot(file_number) = OpenFile{opened.handle, 0, FileRefusal::access_denied, {}};
}

Text FileTable::read_at(int file_number, std::int32_t position, std::size_t count) {
  if (position < 1) throw Failure{error::bad_record_number};
  if (!is_open(file_number)) throw Failure{error::bad_file_name_or_number};
  OpenFile& file = *slot(file_number);
  file.position = static_cast<std::int64_t>(position) - 1;
  if (host_.seek(file.handle, file.position) != FileRefusal::none) throw Failure{error::bad_record_number};

  FileHost::ReadResult result = host_.read(file.handle, count);
  if (result.refusal != FileRefusal::none) throw Failure{error_of(result.refusal, read_step)};
  file.position += static_cast<std::int64_t>(result.bytes.size());
  return std::move(result.bytes);
}

void FileTable::write_at(int file_number, std::int32_t position, const Text& bytes) {
  if (position < 1) throw Failure{error::bad_record_number};
  if (!is_open(file_number)) throw Failure{error::bad_file_name_or_number};
  if (bytes.empty()) return;

  OpenFile& file = *slot(file_number);
  file.position = static_cast<std::int64_t>(position) - 1;
  if (host_.seek(file.handle, file.position) != FileRefusal::none) throw Failure{error::bad_record_number};

  const FileHost::WriteResult result = host_.write(file.handle, bytes);
  file.position += static_cast<std::int64_t>(result.written);
  if (result.written < bytes.size() &&
      (result.refusal == FileRefusal::none || result.refusal == FileRefusal::no_space)) {
    // What was written to a file that was there stays written; the file is given up before the
    // report.
    give_up(file_number);
    throw Failure{error::disk_full};
  }
  if (result.refusal != FileRefusal::none) {
    const std::uint8_t error_number = write_error(result.refusal, file.write_refusal);
    // A file that was there stays open to the closing sequence, as every file does.
    if (!file.created.empty()) give_up(file_number);
    throw Failure{error_number};
  }
}

void FileTable::give_up(int file_number) noexcept {
  OpenFile& file = *slot(file_number);
  host_.close(file.handle);
  // The report that follows says what went wrong; a refused removal has nothing to add.
  if (!file.created.empty()) host_.remove(file.created);
  slot(file_number).reset();
}

void FileTable::close_file(int file_number) {
  if (!is_open(file_number)) return;
  const OpenFile file = *slot(file_number);
  // The number is free again even when the host refuses the close.
  slot(file_number).reset();
  if (const FileRefusal refusal = host_.close(file.handle); refusal != FileRefusal::none) {
    if (!file.created.empty()) host_.remove(file.created);
    throw Failure{error_of(refusal, close_step)};
  }
}

void FileTable::close_all() noexcept {
  for (auto& file : files_) {
    if (file) host_.close(file->handle);
    file.reset();
  }
}

bool FileTable::is_open(int file_number) const {
  return valid_file_number(file_number) && files_[static_cast<std::size_t>(file_number)].has_value();
}

}  // namespace console
