#pragma once
// The names that Windows reserves for its devices. A file name whose last part is one of them
// opens the device, in any directory and with any extension ("nul.cfg" is the null device), so the
// file services refuse such a name before anything is opened. Pure, tested on any system.

#include <string_view>

namespace host {

// Whether `name` (a path with '/' or '\' between its parts) names a device: its last part, without
// its extension and without the blanks and the colon that Windows ignores behind a device name, is
// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$ or CONOUT$ in any letter case (separators
// behind it do not count); or the whole name is in the device namespace: \\.\ followed by anything
// but a path on a drive, a share or a volume (\\.\C:\games is a folder, \\.\C: the volume).
bool names_windows_device(std::string_view name);

}  // namespace host
