// A test-only Windows program that starts another with a command line exactly as given, as a
// Windows shell passes it: wine builds a command line from Unix arguments by its own quoting, which
// cannot give "C:\game\" as PowerShell gives it. The command line, the program's name first, is
// the environment variable ZORBL_COMMAND_LINE; the program's standard streams are this one's, and
// its exit code is this one's.

#include <cstdio>
#include <string>

#include "host/windows/win32.hpp"

int wmain() {
  std::wstring command_line(32768, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"ZORBL_COMMAND_LINE", command_line.data(),
                                               static_cast<DWORD>(command_line.size()));
  if (length == 0 || length >= command_line.size()) {
    std::fputs("usage: ZORBL_COMMAND_LINE='PROGRAM ARGUMENTS' zorbl-exact-command-line\n", stderr);
    return 2;
  }
  command_line.resize(length);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  for (const HANDLE stream : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    SetHandleInformation(stream, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "cannot start: error %lu\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
