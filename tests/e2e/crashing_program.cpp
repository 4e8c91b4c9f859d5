// A test-only program: the host of the editor around a program that crashes on purpose once a key
// is pressed, so that a test can see the terminal given back after a crash. Its one argument names
// the crash: segv, bus, fpe, ill or abort.

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/console.hpp"
#include "host/run_session.hpp"

namespace {

// Each crash is a real fault where one can be had without undefined behaviour that a sanitizer
// would report first; a division by zero cannot, so SIGFPE is raised.
[[noreturn]] void crash(std::string_view how) {
  if (how == "segv") {
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    [[maybe_unused]] volatile char byte = *static_cast<volatile char*>(page);
  } else if (how == "bus") {
    // A mapping of a file beyond its end: the access faults with SIGBUS.
    std::FILE* file = std::tmpfile();
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, ::fileno(file), 0);
    [[maybe_unused]] volatile char byte = *static_cast<volatile char*>(page);
  } else if (how == "ill") {
    // An undefined instruction: __builtin_trap is one on x86-64 (ud2, SIGILL) but a breakpoint on
    // ARM64 (brk, SIGTRAP).
#if defined(__aarch64__)
    asm volatile("udf #0");
#else
    __builtin_trap();
#endif
  } else if (how == "fpe") {
    std::raise(SIGFPE);
  } else if (how == "abort") {
    std::abort();
  }
  std::_Exit(3);  // not a crash: the test sees the wrong status
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view how = argc > 1 ? argv[1] : "";
  return host::run_session([how](console::Console& con) {
    con.clear_screen();
    con.set_colour(14, 1);
    con.write_line("Any key crashes the program");
    con.read_key();
    crash(how);
  });
}
