// zorbl-ncurses-peer: the editor itself with its screen shown through ncurses and its keys read
// with getch; the peer of the benchmarks' whole-process figures.

#include "bench/ncurses_host.hpp"
#include "console/console.hpp"
#include "editor/main_menu.hpp"
#include "host/posix/posix_files.hpp"
#include "host/process_services.hpp"

int main() {
  bench::NcursesDisplay display;
  bench::NcursesKeys keys;
  host::StandardOutputStream out;
  host::PosixFiles files;
  console::Console con(console::HostPorts{display, keys, out, files, console::ConsoleFlags{true, true}});
  return con.run([](console::Console& c) { editor::run_main_menu(c); });
}
