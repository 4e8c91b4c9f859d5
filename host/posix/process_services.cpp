#include "host/process_services.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "host/posix/posix_files.hpp"
#include "host/posix/screen_terminal.hpp"
#include "host/posix/utf8_locale.hpp"

namespace host {

std::vector<std::string> program_arguments(int argc, char* argv[]) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

// A file name here is bytes, in whatever encoding the user's files have: taken as it stands.
std::filesystem::path path_of_argument(const std::string& argument) {
  return std::filesystem::path(argument);
}

std::optional<DirectoryRefusal> enter_directory(const std::string& argument) {
  std::error_code error;
  std::filesystem::current_path(path_of_argument(argument), error);
  if (!error) return std::nullopt;
  return DirectoryRefusal{false, error.message()};
}

namespace {

bool output_was_closed = false;

bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// Puts `opened` on `fd` when the system gave it another number; true when `fd` is open then.
bool place(int opened, int fd) {
  if (opened < 0) return false;
  if (opened == fd) return true;
  const bool placed = ::dup2(opened, fd) == fd;
  ::close(opened);
  return placed;
}

// An empty input, or an output whose bytes go nowhere, for a stream the process lacks. A system
// without /dev/null (a bare chroot) gets a pipe whose other end is closed: a read finds its end at
// once, a write fails.
void open_in_place_of(int fd) {
  const bool input = fd == STDIN_FILENO;
  if (place(::open("/dev/null", (input ? O_RDONLY : O_WRONLY) | O_NOCTTY), fd)) return;
  int ends[2];
  if (::pipe(ends) != 0) return;
  const int kept = input ? ends[0] : ends[1];
  ::close(input ? ends[1] : ends[0]);
  place(kept, fd);
}

}  // namespace

void make_standard_streams_safe() {
  // In order from 0: all lower numbers are open by then, so the lowest free one, which open() and
  // pipe() hand out, is the one wanted.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (is_open(fd)) continue;
    if (fd == STDOUT_FILENO) output_was_closed = true;
    open_in_place_of(fd);
  }
}

bool standard_output_was_closed() {
  return output_was_closed;
}

std::size_t write_some_to_standard_output(std::string_view bytes) {
  for (;;) {
    const ssize_t n = ::write(1, bytes.data(), bytes.size());
    if (n > 0) return static_cast<std::size_t>(n);
    if (!(n < 0 && errno == EINTR)) return 0;
  }
}

void write_standard_error(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool standard_error_shows_utf8() {
  // The locale's character set, as the screen reads it.
  return utf8_locale();
}

namespace {

// Whether the session would draw on a terminal: the one the platform would draw on.
bool would_draw_on_a_terminal() {
  return open_screen_terminal().fd >= 0;
}

}  // namespace

// TERM=dumb is how terminals that cannot move the cursor (Emacs's shell buffer, some IDE consoles,
// a printing terminal) say so; an unset TERM says nothing, and the screen is drawn as always.
bool console_can_show_screen() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || std::strcmp(term, "dumb") != 0) return true;
  return !would_draw_on_a_terminal();
}

// A terminal outlives the programs that run in it.
void hold_window_for_message() {}

std::unique_ptr<console::FileHost> make_platform_files() {
  return std::make_unique<PosixFiles>();
}

}  // namespace host
