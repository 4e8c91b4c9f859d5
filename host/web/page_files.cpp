/*
 * Serves the program's file calls through the page, whose reads and writes must be told where in
 * the file to work. Opening enters a handle at position 0, seek sets that position, read and write
 * start from it and move it on, and close drops it. Seek, read and write refuse a handle that is
 * not entered without asking the page.
 */
#include "host/web/page_files.hpp"

#include <string>
#include <vector>

#include "console/other_spelling.hpp"
#include "host/web/page_bridge.hpp"
#include "host/web/pure/dom_errors.hpp"

namespace host {

using console::FileRefusal;

namespace {

// Splits at the zero byte that ends each name: "A", 0, "BC", 0 gives "A" and "BC". Text after the
// last zero byte is dropped.
std::vector<std::string> names_of(const std::string& listed) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start < listed.size();) {
    const std::size_t end = listed.find('\0', start);
    if (end == std::string::npos) break;
    names.push_back(listed.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

PageFiles::OpenResult PageFiles::open_existing(const std::string& name, Access) {
  // The page asks for read and write access once, for the whole folder, when it is opened.
  page::FileAnswer answer = page::open_file(name, false);
  std::string found_as;
  // Only a missing file starts the search; another refusal is returned as it came.
  if (answer.value < 0 && refusal_of_dom_exception(answer.error, FileCall::open) == FileRefusal::not_found) {
    // Missing as spelled: the entry in other letter case that the desktop would open stands for it.
    const page::FileAnswer listed = page::folder_names();
    if (listed.value < 0) return {-1, refusal_of_dom_exception(listed.error, FileCall::open)};
    // Without another spelling `answer` is still the first failure, so the caller gets not_found.
    if (const auto other = console::other_spelling(name, names_of(listed.bytes))) {
      answer = page::open_file(*other, false);
      found_as = *other;
    }
  }
  if (answer.value < 0) return {-1, refusal_of_dom_exception(answer.error, FileCall::open), found_as};
  positions_[answer.value] = 0;
  return {answer.value, FileRefusal::none, found_as};
}

PageFiles::CreateResult PageFiles::create(const std::string& name) {
  // The folder makes the file where none stands; it is asked only where the open found none.
  const page::FileAnswer answer = page::open_file(name, true);
  if (answer.value < 0) return {refusal_of_dom_exception(answer.error, FileCall::create), false};
  // Creating leaves nothing open and enters no position: the caller has to open the file to use
  // it.
  page::close_file(answer.value);
  return {FileRefusal::none, true};
}

FileRefusal PageFiles::remove(const std::string& name) {
  const page::FileAnswer answer = page::remove_file(name);
  if (answer.value < 0) return refusal_of_dom_exception(answer.error, FileCall::create);
  return FileRefusal::none;
}

FileRefusal PageFiles::seek(Handle handle, std::int64_t offset) {
  const auto open = positions_.find(handle);
  if (open == positions_.end()) return FileRefusal::other;
  // Nothing is asked of the page here, and the offset is not checked against the file's size.
  open->second = offset;
  return FileRefusal::none;
}

PageFiles::WriteResult PageFiles::write(Handle handle, std::string_view bytes) {
  const auto open = positions_.find(handle);
  if (open == positions_.end()) return {0, FileRefusal::other};
  const page::FileAnswer answer = page::write_file(handle, open->second, bytes);
  if (answer.value < 0) return {0, refusal_of_dom_exception(answer.error, FileCall::write)};
  // Moves by what was written, not by what was given: at 100, with 30 of 50 bytes written, the
  // next write starts at 130.
  open->second += answer.value;
  return {static_cast<std::size_t>(answer.value), FileRefusal::none};
}

PageFiles::ReadResult PageFiles::read(Handle handle, std::size_t most) {
  const auto open = positions_.find(handle);
  if (open == positions_.end()) return {"", FileRefusal::other};
  page::FileAnswer answer = page::read_file(handle, open->second, most);
  if (answer.value < 0) return {"", refusal_of_dom_exception(answer.error, FileCall::read)};
  // A short read moves the position only past the bytes that came.
  open->second += static_cast<std::int64_t>(answer.bytes.size());
  return {std::move(answer.bytes), FileRefusal::none};
}

FileRefusal PageFiles::close(Handle handle) {
  positions_.erase(handle);
  page::close_file(handle);
  return FileRefusal::none;
}

}  // namespace host
