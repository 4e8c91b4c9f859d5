#include "editor/setting_editor.hpp"

namespace editor {

// Placeholder until the setting editors land.
void edit_setting(console::Console&, const console::Text&) {}

}  // namespace editor
