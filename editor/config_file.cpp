#include "editor/config_file.hpp"

#include <algorithm>

namespace editor {

namespace {

// The editor's only file number; the file is opened and closed again within each patch.
constexpr int config_file_number = 1;

// The byte as the one-byte text that the file access writes.
console::Text as_text(std::uint8_t byte) {
  return console::Text(1, static_cast<char>(byte));
}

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

void patch_setting(console::Console& con, std::int32_t position, std::uint8_t byte) {
  con.open_binary(config_file_name, config_file_number);
  con.write_at(config_file_number, position, as_text(byte));
  con.close_file(config_file_number);
}

void patch_settings(console::FileTable& files, std::span<const FieldByte> fields) {
  std::vector<FieldByte> patches(fields.begin(), fields.end());
  // The field furthest into the file first: where the file is short, that write alone grows it, and
  // the others land inside the file and need no room of their own.
  std::stable_sort(patches.begin(), patches.end(),
                   [](const FieldByte& a, const FieldByte& b) { return a.position > b.position; });

  files.open_binary(config_file_name, config_file_number);
  with_file_closed_after(files, [&] {
    for (const FieldByte& patch : patches)
      files.write_at(config_file_number, patch.position, as_text(patch.byte));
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
