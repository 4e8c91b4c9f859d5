#pragma once
// The File System Access API's refusals, as the console's file services name them. The API reports
// each failure as a DOMException whose name says the cause; this part is pure.

#include <string_view>

#include "console/file_host.hpp"

namespace host {

// What the failing call was: a name that is not there means another thing to a create (its folder
// is gone) than to an open (the file may be made).
enum class FileCall : unsigned char { open, create, write, read };

// The refusal of a DOMException's name (DOMException.name, or "TypeError" for a name the API
// refuses to take).
console::FileRefusal refusal_of_dom_exception(std::string_view name, FileCall call);

}  // namespace host
