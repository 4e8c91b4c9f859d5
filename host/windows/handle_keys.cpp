#include "host/windows/handle_keys.hpp"

namespace host {

std::optional<std::string> HandleKeys::read_more(bool wait) {
  // Only a pipe can hold the program up; a file and the null device answer a read at once.
  if (!wait && GetFileType(input_) == FILE_TYPE_PIPE) {
    DWORD available = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr))
      return std::nullopt;  // the writer has gone
    if (available == 0) return std::string();
  }
  char chunk[4096];
  DWORD read = 0;
  // The end of the file, a pipe whose writer has gone, or an input that cannot be read any more.
  if (!ReadFile(input_, chunk, sizeof chunk, &read, nullptr) || read == 0) return std::nullopt;
  return std::string(chunk, read);
}

}  // namespace host
