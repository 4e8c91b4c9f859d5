// zorbl-edit: the save-game editor of Zorbletronix, on the terminal it was started from.

#include "app/program.hpp"
#include "host/process_services.hpp"

int main(int argc, char* argv[]) {
  // Before anything is opened: no file of the program's own may take a closed stream's number.
  host::make_standard_streams_safe();
  return app::run_program(host::program_arguments(argc, argv));
}
