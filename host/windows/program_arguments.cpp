#include "host/program_arguments.hpp"

#include "host/windows/win32.hpp"

namespace host {

namespace {

std::string utf8_of(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, bytes.data(), length, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(length - 1));
  return bytes;
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char* argv[]) {
  // The narrow argv holds the arguments in the ANSI code page, where a name outside it has become
  // question marks; the wide command line, split by the system's own rules, has them whole.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr)
    return argc < 1 ? std::vector<std::string>{} : std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int index = 1; index < count; ++index) arguments.push_back(utf8_of(wide[index]));
  LocalFree(wide);
  return arguments;
}

std::filesystem::path path_of_argument(const std::string& argument) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, argument.data(), static_cast<int>(argument.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, argument.data(), static_cast<int>(argument.size()), wide.data(), length);
  return std::filesystem::path(wide);
}

}  // namespace host
