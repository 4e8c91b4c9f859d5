#include "host/windows/handle_output.hpp"

namespace host {

void HandleOutput::write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      return;  // a closed pipe or a full disk: nobody is left to tell
    }
    bytes.remove_prefix(written);
  }
}

}  // namespace host
