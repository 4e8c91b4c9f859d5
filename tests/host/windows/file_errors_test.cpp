// The Win32 error codes of the file services as the causes that the console's messages are chosen
// by: the codes the PC's own platform reported (2, 3, 5, 0x20, 0x21, 19, 21, 112) first.

#include "host/windows/pure/file_errors.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/failure.hpp"
#include "console/file_table.hpp"
#include "console/message_table.hpp"

namespace {

using console::FileRefusal;
using host::FileService;

// The service is part of each case because the same code can have another cause in another call:
// 112 is a full directory for create, but no space for write and close.
struct ErrorCase {
  FileService service;
  std::uint32_t error;
  FileRefusal refusal;
};

// Code 87 stands for the codes without a cause of their own, which become the refusal "other"
// whatever the service: it is tried for open and for seek.
const ErrorCase error_cases[] = {
    {FileService::open, 2, FileRefusal::not_found},
    {FileService::open, 3, FileRefusal::path_not_found},
    {FileService::open, 5, FileRefusal::access_denied},
    {FileService::open, 0x20, FileRefusal::sharing_conflict},
    {FileService::open, 0x21, FileRefusal::sharing_conflict},
    {FileService::open, 19, FileRefusal::read_only_medium},
    {FileService::open, 21, FileRefusal::not_ready},
    {FileService::open, 4, FileRefusal::no_handle},
    {FileService::open, 8, FileRefusal::out_of_memory},
    {FileService::open, 15, FileRefusal::not_a_regular_file},
    {FileService::open, 123, FileRefusal::bad_name},
    {FileService::open, 206, FileRefusal::bad_name},
    {FileService::open, 1785, FileRefusal::unknown_medium},
    {FileService::open, 31, FileRefusal::io_error},
    {FileService::open, 87, FileRefusal::other},
    {FileService::create, 3, FileRefusal::path_not_found},
    {FileService::create, 5, FileRefusal::access_denied},
    {FileService::create, 82, FileRefusal::directory_full},
    {FileService::create, 112, FileRefusal::directory_full},
    {FileService::create, 19, FileRefusal::read_only_medium},
    {FileService::create, 21, FileRefusal::not_ready},
    {FileService::write, 112, FileRefusal::no_space},
    {FileService::write, 39, FileRefusal::no_space},
    {FileService::write, 5, FileRefusal::access_denied},
    {FileService::write, 0x21, FileRefusal::sharing_conflict},
    {FileService::write, 19, FileRefusal::read_only_medium},
    {FileService::write, 29, FileRefusal::io_error},
    {FileService::write, 21, FileRefusal::not_ready},
    {FileService::seek, 87, FileRefusal::other},
    {FileService::close, 112, FileRefusal::no_space},
    {FileService::read, 30, FileRefusal::io_error},
};

// Both sides are cast to int so that a failure prints them as plain numbers, beside the service
// and the code that tell which row it was.
TEST(WindowsFileErrors, EachCodeIsItsCause) {
  for (const ErrorCase& c : error_cases) {
    EXPECT_EQ(static_cast<int>(host::file_refusal(c.service, c.error)), static_cast<int>(c.refusal))
        << "service " << static_cast<int>(c.service) << ", error " << c.error;
  }
}

// A file host that refuses the open with one cause, to see which message the user gets for it.
class RefusingFiles final : public console::FileHost {
 public:
  // The write refusal defaults to none, so one argument is enough to try an open. To try a write,
  // the open refusal must be none, or the file table never gets as far as writing.
  explicit RefusingFiles(FileRefusal open_refusal, FileRefusal write_refusal = FileRefusal::none)
      : open_refusal_(open_refusal), write_refusal_(write_refusal) {}
  // A refused open carries the handle -1 with its cause. The 7 of a granted one is an arbitrary
  // number: the other methods here ignore the handle they are given.
  OpenResult open_existing(const std::string&, Access) override {
    if (open_refusal_ != FileRefusal::none) return {-1, open_refusal_};
    return {7, FileRefusal::none};
  }
  // Create, remove, seek and close succeed whatever causes were given, so that a refusal the file
  // table meets can only come from the open or the write.
  CreateResult create(const std::string&) override { return {FileRefusal::none, true}; }
  FileRefusal remove(const std::string&) override { return FileRefusal::none; }
  FileRefusal seek(Handle, std::int64_t) override { return FileRefusal::none; }
  // A refusal reports no byte written, and a success reports all of them, so the table never meets
  // a partly written block here.
  WriteResult write(Handle, std::string_view bytes) override {
    if (write_refusal_ != FileRefusal::none) return {0, write_refusal_};
    return {bytes.size(), FileRefusal::none};
  }
  ReadResult read(Handle, std::size_t) override { return {}; }
  FileRefusal close(Handle) override { return FileRefusal::none; }

 private:
  FileRefusal open_refusal_;
  FileRefusal write_refusal_;
};

// Takes a code the whole way to the user's text: file_refusal turns it into a cause, the fake host
// refuses the open with it, the file table throws a Failure, and its error number picks the
// message. With 21 that is not_ready, then "Disk not ready". If nothing is thrown, the text in
// brackets comes back and the comparison shows it.
std::string message_of_open(std::uint32_t error) {
  RefusingFiles files(host::file_refusal(FileService::open, error));
  console::FileTable table(files);
  try {
    table.open_binary("zorbl.cfg", 1);
  } catch (const console::Failure& failure) {
    return std::string(
        console::message_text(console::message_code(console::message_class::error, failure.error_number)));
  }
  return "(opened)";
}

std::string message_of_write(std::uint32_t error) {
  RefusingFiles files(FileRefusal::none, host::file_refusal(FileService::write, error));
  console::FileTable table(files);
  // The open stands outside the try block: a Failure thrown here fails the test as an uncaught
  // exception and cannot pass for the message of the write.
  table.open_binary("zorbl.cfg", 1);
  try {
    // The 1 is the file number that the open above was given; the write has to name the same one
    // to reach the fake host.
    table.write_at(1, 2243, "x");
  } catch (const console::Failure& failure) {
    return std::string(
        console::message_text(console::message_code(console::message_class::error, failure.error_number)));
  }
  return "(written)";
}

// Different causes may end in the same words, so this test cannot stand in for the table above: on
// a write, 0x21 is a sharing conflict and 19 a read-only medium, yet both read "Permission
// denied".
TEST(WindowsFileErrors, TheGamesCausesGiveThePcsMessages) {
  EXPECT_EQ(message_of_open(3), "Path not found");
  EXPECT_EQ(message_of_open(0x20), "Permission denied");
  EXPECT_EQ(message_of_open(0x21), "Permission denied");
  EXPECT_EQ(message_of_open(21), "Disk not ready");
  EXPECT_EQ(message_of_open(1785), "Disk-media error");
  EXPECT_EQ(message_of_open(15), "Device unavailable");
  EXPECT_EQ(message_of_open(4), "Path/File access error");
  EXPECT_EQ(message_of_write(112), "Disk full");
  EXPECT_EQ(message_of_write(0x21), "Permission denied");
  EXPECT_EQ(message_of_write(19), "Permission denied") << "a write-protected medium";
  EXPECT_EQ(message_of_write(21), "Disk not ready");
  EXPECT_EQ(message_of_write(29), "Device fault");
}

}  // namespace
