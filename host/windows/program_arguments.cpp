#include "host/program_arguments.hpp"

#include "host/windows/wide_text.hpp"
#include "host/windows/win32.hpp"

namespace host {

std::vector<std::string> program_arguments(int argc, char* argv[]) {
  // The narrow argv holds the arguments in the ANSI code page, where a name outside it has become
  // question marks; the wide command line, split by the system's own rules, has them whole.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr)
    return argc < 1 ? std::vector<std::string>{} : std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int index = 1; index < count; ++index) arguments.push_back(utf8_text(wide[index]));
  LocalFree(wide);
  return arguments;
}

std::filesystem::path path_of_argument(const std::string& argument) {
  return std::filesystem::path(wide_text(argument));
}

}  // namespace host
