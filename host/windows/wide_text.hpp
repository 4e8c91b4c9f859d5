#pragma once
// The program's text (UTF-8) and the UTF-16 of the Win32 API, both ways.

#include <string>
#include <string_view>

namespace host {

// `text` as UTF-16: read as UTF-8, or in the system's code page where it is not UTF-8.
std::wstring wide_text(std::string_view text);

// A UTF-16 string of the system (an argument, a name) as UTF-8.
std::string utf8_text(const wchar_t* wide);

}  // namespace host
