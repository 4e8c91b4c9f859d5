// The Windows program as it is shipped: one static .exe that needs no DLL beyond those Windows has,
// and the zip with the program, the README for Windows users and the manual as plain text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The standard output of a command line; the test fails when it cannot be run or fails.
std::string output_of(const std::string& command) {
  std::string output;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return output;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

TEST(WindowsPackage, TheProgramNeedsOnlyTheDllsThatWindowsShips) {
  const std::string dump = output_of(std::string(ZORBL_MINGW_OBJDUMP) + " -p '" + ZORBL_WINDOWS_EXE + "'");
  std::vector<std::string> dlls;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("DLL Name: ");
    if (at != std::string::npos) dlls.push_back(lower(line.substr(at + 10)));
  }
  ASSERT_FALSE(dlls.empty()) << dump;
  EXPECT_NE(std::find(dlls.begin(), dlls.end(), "kernel32.dll"), dlls.end());
  for (const std::string& dll : dlls) {
    const bool system_dll = dll == "kernel32.dll" || dll == "shell32.dll" || dll == "msvcrt.dll" ||
                            dll == "ucrtbase.dll" || dll.starts_with("api-ms-win-crt-");
    EXPECT_TRUE(system_dll) << dll << " is not part of Windows: the C++ run-time must be linked in";
  }
}

TEST(WindowsPackage, TheZipHoldsTheProgramTheReadmeAndTheManualAsText) {
  ASSERT_TRUE(std::filesystem::exists(ZORBL_WINDOWS_ZIP))
      << ZORBL_WINDOWS_ZIP << ": make windows-package makes it";
  const std::string zip = std::string("'") + ZORBL_WINDOWS_ZIP + "'";
  std::istringstream names(output_of("unzip -Z1 " + zip));
  std::vector<std::string> files;
  for (std::string name; std::getline(names, name);) files.push_back(name);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"README.txt", "zorbl-edit-manual.txt", "zorbl-edit.exe"}));

  const std::string readme = output_of("unzip -p " + zip + " README.txt");
  EXPECT_NE(readme.find("zorbl-edit for Windows\r\n"), std::string::npos) << "Windows line ends";
  const std::string manual = output_of("unzip -p " + zip + " zorbl-edit-manual.txt");
  EXPECT_NE(manual.find("NAME\r\n"), std::string::npos);
  EXPECT_NE(manual.find("zorbl-edit - save-game editor"), std::string::npos);
  EXPECT_EQ(manual.find('\x1b'), std::string::npos) << "no escape sequences";
  EXPECT_EQ(manual.find('\b'), std::string::npos) << "no overstriking";
}

}  // namespace
