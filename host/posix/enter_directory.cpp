/*
 * Changes the process's working directory, from which relative file names are resolved afterwards.
 */
#include "host/enter_directory.hpp"

#include <filesystem>
#include <system_error>

#include "host/program_arguments.hpp"

namespace host {

std::optional<DirectoryRefusal> enter_directory(const std::string& argument) {
  std::error_code error;
  // With `error` passed, a failed change is reported there instead of thrown.
  std::filesystem::current_path(path_of_argument(argument), error);
  if (!error) return std::nullopt;
  return DirectoryRefusal{false, error.message()};
}

}  // namespace host
