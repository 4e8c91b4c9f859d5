#include "editor/config_file.hpp"

namespace editor {

namespace {
// The editor's only file number; the file is opened and closed again within each patch.
constexpr int config_file_number = 1;
}  // namespace

void patch_setting(console::Console& con, std::int32_t position, float value) {
  con.open_binary(config_file_name, config_file_number);
  const console::Text byte = con.byte_of(con.round_to_int(value));
  con.write_at(config_file_number, position, byte);
  con.close_file(config_file_number);
}

}  // namespace editor
