#include "host/windows/pure/command_line_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

struct Split {
  const wchar_t* line;
  std::vector<std::wstring> words;
};

// The C run-time's rules, as its documentation gives them, where they cannot take a `"` that ends an
// argument for part of it.
TEST(CommandLineWords, SplitAsTheRunTimeSplits) {
  const Split splits[] = {
      {L"zorbl-edit.exe", {}},
      {L"zorbl-edit.exe   ", {}},
      {LR"(zorbl-edit.exe "a b c" d e)", {L"a b c", L"d", L"e"}},
      {LR"(zorbl-edit.exe "ab\"c" "\\" d)", {L"ab\"c", L"\\", L"d"}},
      {LR"(zorbl-edit.exe a\\\b d"e f"g h)", {LR"(a\\\b)", L"de fg", L"h"}},
      {LR"(zorbl-edit.exe a\\\"b c d)", {LR"(a\"b)", L"c", L"d"}},
      {LR"(zorbl-edit.exe a\\\\"b c" d e)", {LR"(a\\b c)", L"d", L"e"}},
      {LR"(zorbl-edit.exe a"b"" c d)", {L"ab\" c d"}},
      {L"zorbl-edit.exe\t--show\t\tx", {L"--show", L"x"}},
      {LR"(zorbl-edit.exe "")", {L""}},
      {LR"(zorbl-edit.exe --set "race=bonus ")", {L"--set", L"race=bonus "}},
      // An even number of backslashes before the closing quote: half of them, as before.
      {LR"(zorbl-edit.exe "C:\game\\")", {LR"(C:\game\)"}},
      // The program's own name is a path: its backslashes and quotes are no escapes.
      {LR"("C:\Program Files\zorbl-edit.exe" --show)", {L"--show"}},
  };
  for (const Split& split : splits) EXPECT_EQ(command_line_words(split.line), split.words) << split.line;
}

// "C:\game\" as Windows PowerShell 5.1 passes a folder that Tab completed: the backslash is the
// folder's, and the quote ends the argument; a quote that does not end one is a quote as before.
TEST(CommandLineWords, ABackslashBeforeTheQuoteThatEndsAnArgumentIsABackslash) {
  const Split splits[] = {
      {LR"(zorbl-edit.exe --show "C:\game\")", {L"--show", LR"(C:\game\)"}},
      {LR"(zorbl-edit.exe --show "C:\Zorbl Game\" --set hogs=3)",
       {L"--show", LR"(C:\Zorbl Game\)", L"--set", L"hogs=3"}},
      {LR"(zorbl-edit.exe "C:\Zorbl Game\"	--show)", {LR"(C:\Zorbl Game\)", L"--show"}},
      {LR"(zorbl-edit.exe C:\game\")", {LR"(C:\game\)"}},
      {LR"(zorbl-edit.exe "\\server\share\")", {LR"(\\server\share\)"}},
      // Three backslashes: a pair, then the one before the quote.
      {LR"(zorbl-edit.exe "C:\game\\\")", {LR"(C:\game\\)"}},
      // The price: a quote meant as a character before a blank ends the argument instead.
      {LR"(zorbl-edit.exe "say \"hi\" now")", {L"say \"hi\\", L"now"}},
      {LR"(zorbl-edit.exe a\"b)", {L"a\"b"}},
  };
  for (const Split& split : splits) EXPECT_EQ(command_line_words(split.line), split.words) << split.line;
}

}  // namespace
}  // namespace host
