// What the file table reports for each refusal of the host, at each of its steps (creating, opening,
// writing, reading, closing): a host that refuses the one step of a case, and the error number the
// operation fails with. A refusal that no step names is "Path/File access error".

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"
#include "console/file_host.hpp"
#include "console/file_table.hpp"

namespace {

using console::FileHost;
using console::FileRefusal;
namespace error = console::error;

enum class Step : std::uint8_t { create, open, write, read, close };

// Refuses `step` with `refusal`; every other step succeeds. A file is missing until created.
class RefusingHost final : public FileHost {
 public:
  RefusingHost(Step step, FileRefusal refusal) : step_(step), refusal_(refusal) {}

  OpenResult open_existing(const std::string&, Access access) override {
    if (!exists_) return {-1, FileRefusal::not_found};
    if (step_ == Step::open) return {-1, refusal_};
    // After a refused write access, the read-only open that follows succeeds.
    if (step_ == Step::write && write_access_refusal_ && access != Access::read_only) {
      return {-1, *write_access_refusal_};
    }
    return {3};
  }
  FileRefusal create(const std::string&) override {
    if (step_ == Step::create) return refusal_;
    exists_ = true;
    return FileRefusal::none;
  }
  FileRefusal seek(Handle, std::int64_t) override { return FileRefusal::none; }
  WriteResult write(Handle, std::string_view bytes) override {
    if (step_ == Step::write) return {0, refusal_};
    return {bytes.size(), FileRefusal::none};
  }
  ReadResult read(Handle, std::size_t) override {
    if (step_ == Step::read) return {{}, refusal_};
    return {"x", FileRefusal::none};
  }
  FileRefusal close(Handle) override { return step_ == Step::close ? refusal_ : FileRefusal::none; }

  bool exists_ = false;
  // Where set, the opens for writing are refused so, and the write step's refusal comes on the
  // read-only descriptor.
  std::optional<FileRefusal> write_access_refusal_;

 private:
  Step step_;
  FileRefusal refusal_;
};

struct RefusalCase {
  Step step;
  FileRefusal refusal;
  std::uint8_t error_number;
  std::optional<FileRefusal> write_access_refusal = std::nullopt;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << "step " << static_cast<int>(c.step) << ", refusal " << static_cast<int>(c.refusal);
  if (c.write_access_refusal)
    *out << " after write access refused " << static_cast<int>(*c.write_access_refusal);
}

// The error number of the operation that runs into the refused step.
std::optional<std::uint8_t> failure_of(const RefusalCase& c) {
  RefusingHost host(c.step, c.refusal);
  host.exists_ = c.step != Step::create;
  host.write_access_refusal_ = c.write_access_refusal;
  console::FileTable files(host);
  try {
    files.open_binary("zorbl.cfg", 1);
    if (c.step == Step::write) files.write_at(1, 1, "x");
    if (c.step == Step::read) files.read_at(1, 1, 1);
    if (c.step == Step::close) files.close_file(1);
  } catch (const console::Failure& failure) {
    return failure.error_number;
  }
  return std::nullopt;
}

class FileRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FileRefusals, FailWithTheirError) {
  EXPECT_EQ(failure_of(GetParam()), GetParam().error_number);
}

constexpr std::uint8_t other = error::path_file_access_error;

INSTANTIATE_TEST_SUITE_P(
    EachStep, FileRefusals,
    ::testing::Values(RefusalCase{Step::create, FileRefusal::directory_full, error::too_many_files},
                      RefusalCase{Step::create, FileRefusal::path_not_found, error::path_not_found},
                      RefusalCase{Step::create, FileRefusal::bad_name, error::bad_file_name},
                      RefusalCase{Step::create, FileRefusal::out_of_memory, error::out_of_memory},
                      RefusalCase{Step::create, FileRefusal::read_only_medium, error::permission_denied},
                      RefusalCase{Step::create, FileRefusal::io_error, error::device_io_error},
                      RefusalCase{Step::create, FileRefusal::not_ready, error::disk_not_ready},
                      RefusalCase{Step::create, FileRefusal::unknown_medium, error::disk_media_error},
                      RefusalCase{Step::create, FileRefusal::access_denied, other},
                      RefusalCase{Step::create, FileRefusal::no_space, other},
                      RefusalCase{Step::create, FileRefusal::other, other},

                      RefusalCase{Step::open, FileRefusal::dangling_link, error::file_not_found},
                      RefusalCase{Step::open, FileRefusal::path_not_found, error::path_not_found},
                      RefusalCase{Step::open, FileRefusal::not_a_regular_file, error::device_unavailable},
                      RefusalCase{Step::open, FileRefusal::bad_name, error::bad_file_name},
                      RefusalCase{Step::open, FileRefusal::out_of_memory, error::out_of_memory},
                      RefusalCase{Step::open, FileRefusal::io_error, error::device_io_error},
                      RefusalCase{Step::open, FileRefusal::not_ready, error::disk_not_ready},
                      RefusalCase{Step::open, FileRefusal::unknown_medium, error::disk_media_error},
                      // Refused in every access, down to reading only.
                      RefusalCase{Step::open, FileRefusal::sharing_conflict, error::permission_denied},
                      RefusalCase{Step::open, FileRefusal::access_denied, other},
                      RefusalCase{Step::open, FileRefusal::read_only_medium, other},
                      RefusalCase{Step::open, FileRefusal::is_directory, other},
                      RefusalCase{Step::open, FileRefusal::no_handle, other},
                      RefusalCase{Step::open, FileRefusal::directory_full, other},

                      RefusalCase{Step::write, FileRefusal::io_error, error::device_fault},
                      RefusalCase{Step::write, FileRefusal::not_ready, error::disk_not_ready},
                      RefusalCase{Step::write, FileRefusal::unknown_medium, error::disk_media_error},
                      RefusalCase{Step::write, FileRefusal::read_only_medium, error::permission_denied},
                      RefusalCase{Step::write, FileRefusal::sharing_conflict, error::permission_denied},
                      RefusalCase{Step::write, FileRefusal::out_of_memory, error::out_of_memory},
                      RefusalCase{Step::write, FileRefusal::access_denied, other},
                      RefusalCase{Step::write, FileRefusal::bad_name, other},
                      // Nothing written and no room: the short write's report.
                      RefusalCase{Step::write, FileRefusal::no_space, error::disk_full},
                      // On the read-only descriptor of a file whose write access was refused, the write's
                      // refusal reports why the file could not be written.
                      RefusalCase{Step::write, FileRefusal::access_denied, error::permission_denied,
                                  FileRefusal::read_only_medium},
                      RefusalCase{Step::write, FileRefusal::access_denied, error::permission_denied,
                                  FileRefusal::sharing_conflict},
                      RefusalCase{Step::write, FileRefusal::access_denied, other, FileRefusal::access_denied},

                      RefusalCase{Step::read, FileRefusal::io_error, error::device_io_error},
                      RefusalCase{Step::read, FileRefusal::out_of_memory, error::out_of_memory},
                      RefusalCase{Step::read, FileRefusal::not_ready, other},
                      RefusalCase{Step::read, FileRefusal::sharing_conflict, other},

                      RefusalCase{Step::close, FileRefusal::sharing_conflict, error::permission_denied},
                      RefusalCase{Step::close, FileRefusal::io_error, error::device_io_error},
                      RefusalCase{Step::close, FileRefusal::no_space, error::disk_full},
                      RefusalCase{Step::close, FileRefusal::not_ready, error::disk_not_ready},
                      RefusalCase{Step::close, FileRefusal::unknown_medium, other},
                      RefusalCase{Step::close, FileRefusal::out_of_memory, other}));

}  // namespace
