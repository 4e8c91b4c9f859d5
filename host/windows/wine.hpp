#pragma once
// Whether the program runs under wine, where a few things of the console differ from Windows.

namespace host {

// Wine's ntdll exports its version; Windows' does not.
bool running_on_wine();

}  // namespace host
