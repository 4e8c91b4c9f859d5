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
    // Through the device namespace, a device is one: the volume itself, a pipe, a port.
    {"\\\\.\\C:", true},
    {"\\\\.\\pipe\\zorbl", true},
    {"\\\\.\\COM10", true},
    {"\\\\.\\C:\\games\\nul", true},
    {"\\\\.\\UNC\\server\\share\\con.txt", true},
    {"lpt1\\", true},
    {"NUL\\\\", true},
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
    // A folder's path through the device namespace is a folder, as through \\?\.
    {"\\\\.\\C:\\games\\zorb", false},
    {"\\\\.\\c:/games/zorb", false},
    {"\\\\.\\C:\\", false},
    {"\\\\.\\UNC\\server\\share\\zorb", false},
    {"\\\\.\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\games", false},
    {"C:\\games\\", false},
    {"", false},
};

TEST(WindowsDeviceNames, TheReservedNamesAreDevicesWhereverTheyStand) {
  for (const NameCase& c : name_cases) {
    EXPECT_EQ(host::names_windows_device(c.name), c.device) << '"' << c.name << '"';
  }
}

}  // namespace
