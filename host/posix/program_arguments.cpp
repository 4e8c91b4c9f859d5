#include "host/program_arguments.hpp"

namespace host {

std::vector<std::string> program_arguments(int argc, char* argv[]) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

// A file name here is bytes, in whatever encoding the user's files have: taken as it stands.
std::filesystem::path path_of_argument(const std::string& argument) {
  return std::filesystem::path(argument);
}

}  // namespace host
