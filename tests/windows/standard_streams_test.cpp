// A process started without a standard handle gets the null device in its place: a missing input
// ends at once as an empty one, and a missing output takes its bytes without complaint.

#include <gtest/gtest.h>

#include "host/process_services.hpp"
#include "host/windows/win32.hpp"

namespace {

// Takes a standard handle away for the length of a test, and puts it back.
class MissingHandle {
 public:
  MissingHandle(DWORD which, HANDLE replacement) : which_(which), saved_(GetStdHandle(which)) {
    SetStdHandle(which_, replacement);
  }
  ~MissingHandle() {
    const HANDLE now = GetStdHandle(which_);
    if (now != saved_ && now != nullptr && now != INVALID_HANDLE_VALUE) CloseHandle(now);
    SetStdHandle(which_, saved_);
  }

 private:
  DWORD which_;
  HANDLE saved_;
};

TEST(WindowsStandardStreams, AMissingInputIsTheNullDeviceAndEndsAtOnce) {
  for (HANDLE missing : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    const MissingHandle input(STD_INPUT_HANDLE, missing);
    host::make_standard_streams_safe();
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    char byte = 0;
    DWORD read = 1;
    EXPECT_TRUE(ReadFile(handle, &byte, 1, &read, nullptr));
    EXPECT_EQ(read, 0U) << "the end of the input at once";
  }
}

TEST(WindowsStandardStreams, AMissingOutputIsTheNullDeviceThatTakesEveryByte) {
  const MissingHandle output(STD_OUTPUT_HANDLE, nullptr);
  host::make_standard_streams_safe();
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  ASSERT_NE(handle, nullptr);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(handle, "report", 6, &written, nullptr));
  EXPECT_EQ(written, 6U);
}

TEST(WindowsStandardStreams, AHandleThatIsThereStaysAsItIs) {
  const HANDLE before = GetStdHandle(STD_ERROR_HANDLE);
  host::make_standard_streams_safe();
  EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), before);
}

}  // namespace
