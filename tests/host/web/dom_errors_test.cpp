// The File System Access API's DOMExceptions as the console's file refusals, and so as the
// desktop's error messages.

#include "host/web/pure/dom_errors.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::FileRefusal;
using host::FileCall;
using host::refusal_of_dom_exception;

struct DomCase {
  std::string name;
  FileCall call;
  FileRefusal refusal;
};

TEST(DomErrors, EachNameIsTheRefusalOfItsCause) {
  const DomCase cases[] = {
      {"", FileCall::open, FileRefusal::none},
      {"NotFoundError", FileCall::open, FileRefusal::not_found},
      // A create that meets no entry has lost the folder itself.
      {"NotFoundError", FileCall::create, FileRefusal::path_not_found},
      {"NotFoundError", FileCall::write, FileRefusal::not_found},
      {"NotAllowedError", FileCall::open, FileRefusal::access_denied},
      {"NotAllowedError", FileCall::write, FileRefusal::access_denied},
      {"SecurityError", FileCall::create, FileRefusal::access_denied},
      {"TypeMismatchError", FileCall::open, FileRefusal::is_directory},
      {"NoModificationAllowedError", FileCall::write, FileRefusal::sharing_conflict},
      {"QuotaExceededError", FileCall::write, FileRefusal::no_space},
      {"NotReadableError", FileCall::read, FileRefusal::io_error},
      {"InvalidStateError", FileCall::write, FileRefusal::io_error},
      {"TypeError", FileCall::create, FileRefusal::bad_name},
      {"SomethingNewError", FileCall::open, FileRefusal::other},
  };
  for (const DomCase& c : cases) {
    EXPECT_EQ(refusal_of_dom_exception(c.name, c.call), c.refusal)
        << c.name << " " << static_cast<int>(c.call);
  }
}

}  // namespace
