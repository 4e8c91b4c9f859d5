#pragma once
// The whole program behind main(): the command line read, the game's directory entered, then the
// editor on the console, or --show or --set without one.

#include <span>
#include <string>

namespace app {

// Runs the program on these arguments (without the program's own name) and gives its exit status:
// 0 done, 1 a failure or a refused value, 2 a fault in the command line.
int run_program(std::span<const std::string> arguments);

}  // namespace app
