#include "host/web/pure/dom_errors.hpp"

namespace host {

namespace {

using console::FileRefusal;

struct DomRefusal {
  std::string_view name;
  FileRefusal refusal;
};

// The names the File System Access API and the Origin Private File System use for their refusals
// (the WHATWG File System standard and the File System Access draft), and what each means here.
constexpr DomRefusal dom_refusals[] = {
    {"NotAllowedError", FileRefusal::access_denied},  // the player refused, or took the permission back
    {"SecurityError", FileRefusal::access_denied},
    {"TypeMismatchError", FileRefusal::is_directory},  // a folder where the file was looked for
    // Another tab or program writes the file through a handle that excludes others.
    {"NoModificationAllowedError", FileRefusal::sharing_conflict},
    {"QuotaExceededError", FileRefusal::no_space},
    {"NotReadableError", FileRefusal::io_error},
    {"InvalidStateError", FileRefusal::io_error},  // the file changed under the handle
    {"AbortError", FileRefusal::io_error},
    {"InvalidModificationError", FileRefusal::io_error},
    {"TypeError", FileRefusal::bad_name},  // a name the API does not take
};

}  // namespace

console::FileRefusal refusal_of_dom_exception(std::string_view name, FileCall call) {
  if (name.empty()) return FileRefusal::none;
  if (name == "NotFoundError") {
    // Opening a name that is not there lets it be created; a creation that meets no entry has lost
    // the folder (it was moved or deleted), and a read or write the file under its open handle.
    return call == FileCall::create ? FileRefusal::path_not_found : FileRefusal::not_found;
  }
  for (const DomRefusal& entry : dom_refusals) {
    if (entry.name == name) return entry.refusal;
  }
  return FileRefusal::other;
}

}  // namespace host
