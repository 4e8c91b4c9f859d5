// The Windows host's two small Win32 rules, each written once: whether a handle is the console, and
// a console input record's key event as the key translation takes it. Run under wine, where the
// tests' handles are files, pipes and the null device; ctest gives the test program no console, so
// the console itself is checked where one is there, and always by the end-to-end tests, whose
// program draws on wine's console only when it is taken for one.

#include <gtest/gtest.h>

#include <string>

#include "host/windows/key_record.hpp"
#include "host/windows/win32.hpp"
#include "tests/support/skips.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using host::is_console;

struct OpenHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~OpenHandle() {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

TEST(IsConsole, NoFilePipeOrNullDeviceIsTheConsole) {
  testing_support::TempDir dir;
  OpenHandle file{CreateFileW((dir.path() / "file").wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, CREATE_ALWAYS, 0, nullptr)};
  OpenHandle null_device{
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
  OpenHandle read_end;
  OpenHandle write_end;
  ASSERT_TRUE(CreatePipe(&read_end.handle, &write_end.handle, nullptr, 0));
  ASSERT_NE(file.handle, INVALID_HANDLE_VALUE);
  ASSERT_NE(null_device.handle, INVALID_HANDLE_VALUE);
  const struct {
    const char* name;
    HANDLE handle;
  } cases[] = {
      {"no handle", nullptr},
      {"an invalid handle", INVALID_HANDLE_VALUE},
      {"a file", file.handle},
      {"the null device", null_device.handle},
      {"a pipe's read end", read_end.handle},
      {"a pipe's write end", write_end.handle},
  };
  for (const auto& c : cases) {
    DWORD mode = 12345;
    EXPECT_FALSE(is_console(c.handle)) << c.name;
    EXPECT_FALSE(is_console(c.handle, &mode)) << c.name;
  }
}

TEST(IsConsole, TheProcesssConsoleIsOneAndGivesItsMode) {
  OpenHandle output{CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr)};
  DWORD expected = 0;
  if (output.handle == INVALID_HANDLE_VALUE || !GetConsoleMode(output.handle, &expected)) {
    ZORBL_SKIP_ON_THIS_MACHINE(testing_support::MachineSkip::no_console);
  }
  DWORD mode = ~expected;
  EXPECT_TRUE(is_console(output.handle));
  EXPECT_TRUE(is_console(output.handle, &mode));
  EXPECT_EQ(mode, expected);
}

TEST(KeyEventOf, CarriesEachFieldOfTheRecord) {
  struct Case {
    const char* name;
    BOOL down;
    WORD virtual_key;
    WORD scan_code;
    WCHAR character;
    DWORD control_state;
  };
  const Case cases[] = {
      {"a letter pressed", TRUE, 'A', 30, L'a', 0},
      {"released", FALSE, 'A', 30, L'a', 0},
      {"any true value is a press", 2, VK_SPACE, 57, L' ', 0},
      {"a key without a character", TRUE, VK_F1, 59, 0, 0},
      {"Shift with Ctrl and Alt", TRUE, VK_HOME, 71, 0,
       SHIFT_PRESSED | LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED},
      {"a character beyond Latin-1", TRUE, 'E', 18, L'\u20ac', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED},
      {"half of a surrogate pair", TRUE, 0, 0, static_cast<WCHAR>(0xD83D), 0},
      {"the enhanced keys' flag", TRUE, VK_DELETE, 83, 0, ENHANCED_KEY | NUMLOCK_ON},
  };
  for (const Case& c : cases) {
    KEY_EVENT_RECORD record{};
    record.bKeyDown = c.down;
    record.wVirtualKeyCode = c.virtual_key;
    record.wVirtualScanCode = c.scan_code;
    record.uChar.UnicodeChar = c.character;
    record.dwControlKeyState = c.control_state;
    const host::ConsoleKeyEvent event = host::key_event_of(record);
    EXPECT_EQ(event.key_down, c.down != FALSE) << c.name;
    EXPECT_EQ(event.virtual_key, c.virtual_key) << c.name;
    EXPECT_EQ(event.scan_code, c.scan_code) << c.name;
    EXPECT_EQ(static_cast<unsigned>(event.character), static_cast<unsigned>(c.character)) << c.name;
    EXPECT_EQ(event.control_state, c.control_state) << c.name;
  }
}

}  // namespace
