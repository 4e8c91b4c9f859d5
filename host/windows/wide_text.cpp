/*
 * Converts text with two Win32 calls each way: the first measures, the second fills a string of
 * that size.
 */
#include "host/windows/wide_text.hpp"

#include "host/windows/win32.hpp"

namespace host {

std::wstring wide_text(std::string_view text) {
  for (UINT code_page : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_ACP)}) {
    // Invalid UTF-8 has to fail the measuring call, or the loop would never reach the system's
    // code page.
    const DWORD flags = code_page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int length =
        MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // Empty text also measures 0, but that is no failure.
    if (length <= 0 && !text.empty()) continue;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
  }
  return std::wstring();
}

std::string utf8_text(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // The -1 makes the length count the terminator: "ab" measures 3 and is later cut to 2.
  if (length <= 1) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, bytes.data(), length, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(length - 1));
  return bytes;
}

}  // namespace host
