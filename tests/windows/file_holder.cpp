// A test-only Windows program that holds a file open without sharing it, as a game may: it opens
// the file named by its argument for reading and writing with no sharing, says "held" on standard
// output, and keeps the file until its standard input ends or gives a line.

#include <cstdio>
#include <string>

#include "host/windows/win32.hpp"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: zorbl-file-holder FILE\n", stderr);
    return 2;
  }
  const HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open: error %lu\n", GetLastError());
    return 1;
  }
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  char line[64];
  std::fgets(line, sizeof line, stdin);
  CloseHandle(file);
  return 0;
}
