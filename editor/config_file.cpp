#include "editor/config_file.hpp"

namespace editor {

void patch_setting(console::Console& con, std::int32_t position, float value) {
  con.open_binary(config_file_name, 1);
  const console::Text byte = con.byte_of(con.round_to_int(value));
  con.write_at(1, position, byte);
  con.close_file(1);
}

}  // namespace editor
