// The Windows program as it is shipped: one static, stripped .exe that needs no DLL beyond those
// Windows has, and the zip with one folder that holds the program, the README for Windows users, the
// manual as plain text, what changed, and the licence with the notices of the libraries linked in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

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
    const bool system_dll = dll == "kernel32.dll" || dll == "user32.dll" || dll == "msvcrt.dll" ||
                            dll == "ucrtbase.dll" || dll.starts_with("api-ms-win-crt-");
    EXPECT_TRUE(system_dll) << dll << " is not part of Windows: the C++ run-time must be linked in";
  }
}

const std::string package_folder = "zorbl-edit-" ZORBL_PROJECT_VERSION "-windows-x64/";

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

std::string zip_member(const std::string& name) {
  return output_of("unzip -p " + quoted(ZORBL_WINDOWS_ZIP) + " " + quoted(package_folder + name));
}

// Every line of `text` ends with CR LF, as Notepad before Windows 10 1809 needs them.
bool windows_line_ends(const std::string& text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return false;
  }
  return !text.empty() && text.ends_with("\r\n");
}

TEST(WindowsPackage, TheZipHoldsOneFolderWithTheProgramItsTextsAndItsLicences) {
  ASSERT_TRUE(std::filesystem::exists(ZORBL_WINDOWS_ZIP))
      << ZORBL_WINDOWS_ZIP << ": make windows-package makes it";
  std::istringstream names(output_of("unzip -Z1 " + quoted(ZORBL_WINDOWS_ZIP)));
  std::vector<std::string> files;
  for (std::string name; std::getline(names, name);) files.push_back(name);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{
                       package_folder + "GCC-exception-3.1.txt", package_folder + "GPL-3.txt",
                       package_folder + "LICENSE.txt", package_folder + "NEWS.txt",
                       package_folder + "NOTICES.txt", package_folder + "README.txt",
                       package_folder + "zorbl-edit-manual.txt", package_folder + "zorbl-edit.exe"}));

  const std::string readme = zip_member("README.txt");
  EXPECT_NE(readme.find("zorbl-edit for Windows\r\n"), std::string::npos);
  EXPECT_TRUE(windows_line_ends(readme));
  // It names its folder and the source as they are called, and each of its lines fits a console of
  // 80 columns.
  EXPECT_NE(readme.find(package_folder.substr(0, package_folder.size() - 1) + ", which"), std::string::npos);
  EXPECT_NE(readme.find("zorbl-edit-" ZORBL_PROJECT_VERSION "-source.tar.gz"), std::string::npos);
  EXPECT_EQ(readme.find("VERSION"), std::string::npos);
  std::istringstream readme_lines(readme);
  for (std::string line; std::getline(readme_lines, line);) {
    EXPECT_LE(line.size(), 80u) << "longer than 79 columns: " << line;  // the line and its CR
  }
  // The licence, and the notices of what is linked into the program with the terms they name.
  const std::string licence = zip_member("LICENSE.txt");
  EXPECT_NE(licence.find("Copyright (c) 2026 the zorbl-edit developers\r\n"), std::string::npos);
  EXPECT_NE(licence.find("Permission is hereby granted"), std::string::npos);
  EXPECT_TRUE(windows_line_ends(licence));
  const std::string notices = zip_member("NOTICES.txt");
  for (const char* part :
       {"libstdc++", "libgcc", "Runtime Library Exception", "mingw-w64-crt", "Zope Public License",
        "winpthreads", "Lockless Inc.", "zorbl-edit-" ZORBL_PROJECT_VERSION "-source.tar.gz"}) {
    EXPECT_NE(notices.find(part), std::string::npos) << "NOTICES.txt does not name " << part;
  }
  EXPECT_TRUE(windows_line_ends(notices));
  EXPECT_NE(zip_member("GPL-3.txt").find("GNU GENERAL PUBLIC LICENSE\r\n"), std::string::npos);
  EXPECT_NE(zip_member("GCC-exception-3.1.txt").find("GCC RUNTIME LIBRARY EXCEPTION\r\n"), std::string::npos);
  EXPECT_NE(zip_member("NEWS.txt").find("## " ZORBL_PROJECT_VERSION " ("), std::string::npos);
  const std::string manual = zip_member("zorbl-edit-manual.txt");
  EXPECT_NE(manual.find("NAME\r\n"), std::string::npos);
  EXPECT_NE(manual.find("zorbl-edit - save-game editor"), std::string::npos);
  EXPECT_TRUE(windows_line_ends(manual));
  EXPECT_EQ(manual.find('\x1b'), std::string::npos) << "no escape sequences";
  EXPECT_EQ(manual.find('\b'), std::string::npos) << "no overstriking";
  // groff marks a word it breaks at the end of a line with U+2010, a hyphen that the source never
  // writes (its hyphens are ASCII): a word cut in two is a word Notepad's search does not find.
  EXPECT_EQ(manual.find("\u2010"), std::string::npos) << "no word hyphenated at the end of a line";
}

// The program in the zip: no symbol left, and its resources kept (the version information that
// Explorer's Properties show and the manifest; their contents are read under wine by the Windows
// tests, through the functions Explorer uses).
TEST(WindowsPackage, TheProgramInTheZipIsStrippedAndKeepsItsResources) {
  const testing_support::TempDir where;
  where.write_file("zorbl-edit.exe", zip_member("zorbl-edit.exe"));
  const std::string exe = quoted((where / "zorbl-edit.exe").string());
  const std::string symbols = output_of(std::string(ZORBL_MINGW_OBJDUMP) + " -t " + exe);
  EXPECT_NE(symbols.find("SYMBOL TABLE:\nno symbols"), std::string::npos) << symbols.substr(0, 2000);
  const std::string sections = output_of(std::string(ZORBL_MINGW_OBJDUMP) + " -h " + exe);
  EXPECT_NE(sections.find(" .rsrc "), std::string::npos) << sections;
  EXPECT_EQ(sections.find(".debug_"), std::string::npos) << sections;
}

}  // namespace
