// zorbl-ncurses-peer: the editor itself with its screen shown through ncurses and its keys read
// with getch; the peer of the benchmarks' whole-process figures.

#include "bench/ncurses_host.hpp"
#include "console/console.hpp"
#include "editor/main_menu.hpp"
#include "host/posix/fd_output.hpp"
#include "host/posix/posix_files.hpp"

int main() {
  bench::NcursesDisplay display;
  bench::NcursesKeys keys;
  host::FdOutput out{1};
  host::PosixFiles files;
  console::Console con(console::HostPorts{display, keys, out, files, console::ConsoleFlags{true, true}});
  return con.run([](console::Console& c) { editor::run_main_menu(c); });
}
