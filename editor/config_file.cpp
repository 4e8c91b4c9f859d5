#include "editor/config_file.hpp"

#include <algorithm>

#include "console/number_to_byte.hpp"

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

namespace {

// Runs `work` on the open file and closes it on every way out.
template <typename Work>
auto with_file_closed_after(console::FileTable& files, Work&& work) {
  try {
    auto result = work();
    files.close_file(config_file_number);
    return result;
  } catch (...) {
    files.close_all();
    throw;
  }
}

}  // namespace

void patch_settings(console::FileTable& files, std::span<const FieldValue> fields) {
  struct Patch {
    std::int32_t position;
    console::Text byte;
  };
  std::vector<Patch> patches;
  for (const FieldValue& field : fields) {
    patches.push_back({field.position, console::byte_of(console::round_to_int(field.value))});
  }
  // The field furthest into the file first: where the file is short, that write alone grows it, and
  // the others land inside the file and need no room of their own.
  std::stable_sort(patches.begin(), patches.end(),
                   [](const Patch& a, const Patch& b) { return a.position > b.position; });

  files.open_binary(config_file_name, config_file_number);
  with_file_closed_after(files, [&] {
    for (const Patch& patch : patches) files.write_at(config_file_number, patch.position, patch.byte);
    return true;
  });
}

std::vector<std::optional<std::uint8_t>> read_fields(console::FileTable& files,
                                                     std::span<const std::int32_t> positions) {
  files.open_for_reading(config_file_name, config_file_number);
  return with_file_closed_after(files, [&] {
    std::vector<std::optional<std::uint8_t>> bytes;
    for (const std::int32_t position : positions) {
      const console::Text byte = files.read_at(config_file_number, position, 1);
      bytes.push_back(byte.empty() ? std::nullopt
                                   : std::optional<std::uint8_t>(static_cast<std::uint8_t>(byte[0])));
    }
    return bytes;
  });
}

}  // namespace editor
