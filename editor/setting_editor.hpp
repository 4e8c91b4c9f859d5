#pragma once

#include "console/console.hpp"

namespace editor {

// Runs the editor of the setting chosen by its menu key ("1" to "4"); always returns to the menu.
void edit_setting(console::Console& con, const console::Text& key);

}  // namespace editor
