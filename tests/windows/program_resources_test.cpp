// zorbl-edit.exe as Explorer sees it: the version information that its Properties show, read with
// the functions Explorer reads it with, and the manifest that the loader takes (Windows 10 and 11 as
// supported systems, long paths).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/windows/wide_text.hpp"
#include "host/windows/win32.hpp"

namespace {

std::wstring program_path() {
  return host::wide_text(ZORBL_WINDOWS_PROGRAM);
}

// One string of the version information's US English block; empty when it is missing.
std::wstring version_string(const std::vector<char>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(ProgramResources, TheVersionInformationNamesTheProductItsVersionAndWhatItIs) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program_path().c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version information, error " << GetLastError();
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program_path().c_str(), 0, size, info.data()));

  const std::wstring version = host::wide_text(ZORBL_PROJECT_VERSION);
  EXPECT_EQ(version_string(info, L"ProductName"), L"zorbl-edit");
  EXPECT_EQ(version_string(info, L"ProductVersion"), version);
  EXPECT_EQ(version_string(info, L"FileVersion"), version);
  EXPECT_EQ(version_string(info, L"OriginalFilename"), L"zorbl-edit.exe");
  EXPECT_NE(version_string(info, L"FileDescription").find(L"Zorbletronix"), std::wstring::npos);
  // Whose it is and under which licence, as Explorer's Details show it.
  const std::wstring copyright = version_string(info, L"LegalCopyright");
  EXPECT_NE(copyright.find(L"Copyright (c) 2026 the zorbl-edit developers"), std::wstring::npos);
  EXPECT_NE(copyright.find(L"MIT"), std::wstring::npos);

  // The numbers beside the strings: 1.0.0 is 1, 0, 0, 0.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const std::string numbers = std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwProductVersionLS));
  EXPECT_EQ(numbers, ZORBL_PROJECT_VERSION);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(ProgramResources, TheManifestNamesWindows10And11AndLongPaths) {
  const HMODULE program = LoadLibraryExW(program_path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr) << "error " << GetLastError();
  const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(found, nullptr) << "no manifest of the program (resource 1 of RT_MANIFEST)";
  const HGLOBAL loaded = LoadResource(program, found);
  const std::string manifest(static_cast<const char*>(LockResource(loaded)), SizeofResource(program, found));
  FreeLibrary(program);

  // Windows 10 and Windows 11 share this identifier.
  EXPECT_NE(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"), std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
}

}  // namespace
