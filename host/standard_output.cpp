/*
 * Repeats the platform's partial writes until the bytes are gone or one returns 0.
 */
#include "host/standard_output.hpp"

namespace host {

void StandardOutputStream::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t written = write_some_to_standard_output(bytes);
    if (written == 0) return;
    bytes.remove_prefix(written);
  }
}

}  // namespace host
