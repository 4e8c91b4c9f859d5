#pragma once
// The fixed escape sequences that the give-back and the crash filter write to a console that takes
// them, outside the renderer.

#include <initializer_list>
#include <string_view>

#include "host/windows/win32.hpp"

namespace host {

// Writes the sequences (ASCII) to `output` in one write, widened on the stack: nothing is
// allocated, so the crash filter may call it too. What passes 64 characters is left out.
void write_sequences(HANDLE output, std::initializer_list<std::string_view> sequences);

}  // namespace host
