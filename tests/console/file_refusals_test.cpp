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
  CreateResult create(const std::string&) override {
    if (step_ == Step::create) return {refusal_, false};
    exists_ = true;
    return {FileRefusal::none, true};
  }
  FileRefusal remove(const std::string& name) override {
    removed_ = name;
    exists_ = false;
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
  std::string removed_;  // the name of the file removed, if one was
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

// What became of the operation that runs into the refused step: its error number, and the file,
// which is there at the start (`file_there`) or missing (the open creates it).
struct Outcome {
  std::optional<std::uint8_t> error_number;
  std::string removed;  // the name of the file removed, if one was
  bool exists = false;  // whether the file is there at the end
};

Outcome outcome_of(const RefusalCase& c, bool file_there) {
  RefusingHost host(c.step, c.refusal);
  host.exists_ = file_there;
  host.write_access_refusal_ = c.write_access_refusal;
  console::FileTable files(host);
  Outcome outcome;
  try {
    files.open_binary("zorbl.cfg", 1);
    if (c.step == Step::write) files.write_at(1, 1, "x");
    if (c.step == Step::read) files.read_at(1, 1, 1);
    if (c.step == Step::close) files.close_file(1);
  } catch (const console::Failure& failure) {
    outcome.error_number = failure.error_number;
  }
  outcome.removed = host.removed_;
  outcome.exists = host.exists_;
  return outcome;
}

std::optional<std::uint8_t> failure_of(const RefusalCase& c) {
  return outcome_of(c, c.step != Step::create).error_number;
}

class FileRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FileRefusals, FailWithTheirError) {
  EXPECT_EQ(failure_of(GetParam()), GetParam().error_number);
}

// A file that the open created and that could not be written is removed again, whatever the
// refusal of its write or of its close (where what was written did not reach the disk); a file that
// was there stays. The failure is reported as for a file that was there.
TEST(FileRefusals, RemoveTheFileTheOpenCreatedWhenItsWriteOrCloseFails) {
  const RefusalCase cases[] = {
      {Step::write, FileRefusal::no_space, error::disk_full},
      {Step::write, FileRefusal::io_error, error::device_fault},
      {Step::write, FileRefusal::other, error::path_file_access_error},
      {Step::write, FileRefusal::access_denied, error::permission_denied, FileRefusal::read_only_medium},
      {Step::close, FileRefusal::no_space, error::disk_full},
      {Step::close, FileRefusal::io_error, error::device_io_error},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    const Outcome created = outcome_of(c, false);
    EXPECT_EQ(created.error_number, c.error_number);
    EXPECT_EQ(created.removed, "zorbl.cfg");
    EXPECT_FALSE(created.exists);

    const Outcome there = outcome_of(c, true);
    EXPECT_EQ(there.error_number, c.error_number);
    EXPECT_EQ(there.removed, "");
    EXPECT_TRUE(there.exists);
  }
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
