/*
 * Carries the program's calls over to JavaScript and brings the answers back as plain values. The
 * functions in host::page pass text as a pointer and a length and get an int back; its value tells
 * whether the page has also left text, which take_answer then fetches. That fetch does not say
 * which call it belongs to, so it has to come before the next call that leaves text.
 */
#include "host/web/page_bridge.hpp"

#include <emscripten.h>

// Each call goes to the page's object (Module.page, host/web/page/zorbl-page.js). An answer that
// carries text is left with the page and fetched by a second, immediate call into a buffer of the
// size it needs: a waiting call cannot itself reach into the program's memory allocator.

// clang-format off
EM_JS(void, zorbl_paint_cells, (const std::uint16_t* words, int count), {
  Module.page.paintCells(HEAPU16.subarray(words >> 1, (words >> 1) + count));
});
EM_ASYNC_JS(int, zorbl_wait_event, (int milliseconds), {
  return await Module.page.waitEvent(milliseconds);
});
EM_JS(int, zorbl_poll_event, (), {
  return Module.page.pollEvent();
});
EM_JS(int, zorbl_answer_length, (), {
  return Module.page.answerLength();
});
// The copy is as long as the page's answer; `length` does not bound it. The buffer therefore has
// to be sized by zorbl_answer_length, with no other call between.
EM_JS(void, zorbl_take_answer, (char* buffer, int length), {
  HEAPU8.set(Module.page.takeAnswer(), buffer);
});
EM_ASYNC_JS(void, zorbl_sleep, (int milliseconds), {
  await new Promise(resolve => setTimeout(resolve, milliseconds));
});
EM_ASYNC_JS(void, zorbl_wait_for_start, (), {
  await Module.page.waitForStart();
});
EM_JS(void, zorbl_run_ended, (int status), {
  Module.page.runEnded(status);
});
EM_ASYNC_JS(int, zorbl_open_file, (const char* name, int length, int create), {
  return await Module.page.openFile(UTF8ToString(name, length), create !== 0);
});
EM_ASYNC_JS(int, zorbl_folder_names, (), {
  return await Module.page.folderNames();
});
// slice copies the bytes where subarray would only view the program's memory: the page works on
// them across an await, and its copy stays whole if that memory changes or grows.
EM_ASYNC_JS(int, zorbl_write_file, (int handle, double position, const char* bytes, int length), {
  return await Module.page.writeFile(handle, position, HEAPU8.slice(bytes, bytes + length));
});
EM_ASYNC_JS(int, zorbl_read_file, (int handle, double position, int most), {
  return await Module.page.readFile(handle, position, most);
});
EM_ASYNC_JS(int, zorbl_remove_file, (const char* name, int length), {
  return await Module.page.removeFile(UTF8ToString(name, length));
});
EM_JS(void, zorbl_close_file, (int handle), {
  Module.page.closeFile(handle);
});
EM_JS(void, zorbl_log, (const char* text, int length), {
  console.log(UTF8ToString(text, length));
});
// clang-format on

namespace host::page {

namespace {

// The text the page left with its last answer.
std::string take_answer() {
  const int length = zorbl_answer_length();
  std::string text(static_cast<std::size_t>(length), '\0');
  // An empty answer needs no second call: the string is already right.
  if (length > 0) zorbl_take_answer(text.data(), length);
  return text;
}

// Kinds other than 1 and 2 stay `none`, and for those no text is fetched.
PageEvent event_of(int kind) {
  PageEvent event;
  if (kind == 1) event.kind = PageEvent::Kind::key;
  if (kind == 2) event.kind = PageEvent::Kind::paste;
  if (event.kind != PageEvent::Kind::none) event.text = take_answer();
  return event;
}

// A file call's answer: a value of -1 or less leaves the DOMException's name with the page.
FileAnswer file_answer(int value) {
  FileAnswer answer;
  answer.value = value;
  // Zero is a success too, such as no bytes written, and leaves `error` empty.
  if (value < 0) answer.error = take_answer();
  return answer;
}

// The script's functions take int lengths, so a text must stay below 2^31 bytes.
int length_of(std::string_view text) {
  return static_cast<int>(text.size());
}

}  // namespace

void paint_cells(const std::vector<std::uint16_t>& words) {
  zorbl_paint_cells(words.data(), static_cast<int>(words.size()));
}

PageEvent wait_event(int milliseconds) {
  return event_of(zorbl_wait_event(milliseconds));
}

PageEvent poll_event() {
  return event_of(zorbl_poll_event());
}

void sleep(int milliseconds) {
  zorbl_sleep(milliseconds);
}

void wait_for_start() {
  zorbl_wait_for_start();
}

void run_ended(int status) {
  zorbl_run_ended(status);
}

FileAnswer open_file(std::string_view name, bool create) {
  return file_answer(zorbl_open_file(name.data(), length_of(name), create ? 1 : 0));
}

FileAnswer folder_names() {
  FileAnswer answer = file_answer(zorbl_folder_names());
  // One text is fetched either way: file_answer has taken the exception's name if the call failed,
  // so the names are taken only when it did not.
  if (answer.value >= 0) answer.bytes = take_answer();
  return answer;
}

FileAnswer write_file(int handle, std::int64_t position, std::string_view bytes) {
  // JavaScript numbers are doubles: positions up to 2^53 cross exactly.
  return file_answer(zorbl_write_file(handle, static_cast<double>(position), bytes.data(), length_of(bytes)));
}

FileAnswer read_file(int handle, std::int64_t position, std::size_t most) {
  FileAnswer answer =
      file_answer(zorbl_read_file(handle, static_cast<double>(position), static_cast<int>(most)));
  if (answer.value >= 0) answer.bytes = take_answer();
  return answer;
}

void close_file(int handle) {
  zorbl_close_file(handle);
}

FileAnswer remove_file(std::string_view name) {
  return file_answer(zorbl_remove_file(name.data(), length_of(name)));
}

void log(std::string_view text) {
  zorbl_log(text.data(), length_of(text));
}

}  // namespace host::page
