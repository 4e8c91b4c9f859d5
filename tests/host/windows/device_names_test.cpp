// The device names that Windows reserves, in any directory, letter case and with any extension.

#include "host/windows/pure/device_names.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  std::string name;
  bool device;
};

const NameCase name_cases[] = {
    {"CON", true},
    {"con", true},
    {"Prn", true},
    {"AUX", true},
    {"NUL", true},
    {"nul.cfg", true},
    {"NUL.tar.gz", true},
    {"COM1", true},
    {"com9.txt", true},
    {"LPT1", true},
    {"lpt9", true},
    {"CONIN$", true},
    {"conout$", true},
    {"CON ", true},
    {"con .txt", true},
    {"nul:", true},
    {"games\\zorb\\CON", true},
    {"games/zorb/aux.cfg", true},
    {"C:\\games\\PRN.cfg", true},
    {"C:nul", true},
    {"\\\\.\\COM1", true},
    {"\\\\.\\PhysicalDrive0", true},
    {"\\\\?\\C:\\games\\nul", true},
    {"zorbl.cfg", false},
    {"ZORBL.CFG", false},
    {"COM0", false},
    {"LPT10", false},
    {"COM", false},
    {"console", false},
    {"nul_file", false},
    {"connect.cfg", false},
    {"CON\\zorbl.cfg", false},
    {"C:\\games\\zorbl.cfg", false},
    {"\\\\?\\C:\\games\\zorbl.cfg", false},
    {"\\\\server\\share\\zorbl.cfg", false},
    {"", false},
};

TEST(WindowsDeviceNames, TheReservedNamesAreDevicesWhereverTheyStand) {
  for (const NameCase& c : name_cases) {
    EXPECT_EQ(host::names_windows_device(c.name), c.device) << '"' << c.name << '"';
  }
}

}  // namespace
