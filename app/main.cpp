// zorbl-edit: the save-game editor of Zorbletronix, on the terminal it was started from.

#include <string>
#include <vector>

#include "app/program.hpp"
#include "host/standard_streams.hpp"

int main(int argc, char* argv[]) {
  // Before anything is opened: no file of the program's own may take a closed stream's number.
  host::make_standard_streams_safe();
  return app::run_program(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
