#pragma once
// Bracketed paste, xterm's private mode 2004: while it is on, the terminal sends what is pasted
// between two marks, so that a paste can be told from typed keys. The key decoder types what is
// between them as text.

#include <string_view>

namespace host {

inline constexpr std::string_view bracketed_paste_on = "\x1b[?2004h";
inline constexpr std::string_view bracketed_paste_off = "\x1b[?2004l";
// The marks around a paste.
inline constexpr std::string_view paste_start = "\x1b[200~";
inline constexpr std::string_view paste_end = "\x1b[201~";

}  // namespace host
