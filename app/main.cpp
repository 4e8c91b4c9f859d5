// zorbl-edit: the save-game editor of Zorbletronix, on the terminal it was started from.

#include <string>
#include <vector>

#include "app/program.hpp"

int main(int argc, char* argv[]) {
  return app::run_program(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
