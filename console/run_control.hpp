#pragma once
// The ends of the run: the fatal report, the break, the normal end, and the closing sequence that
// all three share. Each of the three ends by throwing ProgramEnd. (The start is Console::run, on a
// console that the host's session has set up.)

#include <string_view>

#include "console/call_site.hpp"
#include "console/file_table.hpp"
#include "console/host_ports.hpp"
#include "console/keyboard.hpp"
#include "console/message_code.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"

namespace console {

// Exit statuses of the run's ends. A fatal report ends with 1, so that no script takes a failed
// edit for a good one.
namespace exit_status {
constexpr int normal = 0;
constexpr int fatal_report = 1;
}  // namespace exit_status

class RunControl {
 public:
  RunControl(Screen& screen, KeySource& keys, FileTable& files, Display& display, StandardOutput& out,
             const ConsoleFlags& flags)
      : screen_(screen), keys_(keys), files_(files), display_(display), out_(out), flags_(flags) {}

  // The report of a failure at the editor's call `site`, then the closing sequence.
  [[noreturn]] void fatal_error(MessageCode code, CallSite site);
  // "*Break*" where the print position stands, then the closing sequence.
  [[noreturn]] void break_program();
  // The normal end: no report, no prompt.
  [[noreturn]] void end_program();

  static constexpr std::string_view module_name = "ZORB    ";

 private:
  // Writes report bytes to standard output; on the console they land in the grid.
  void emit(std::string_view bytes);
  void line_break();
  [[noreturn]] void closing_sequence(int status);

  Screen& screen_;
  KeySource& keys_;
  FileTable& files_;
  Display& display_;
  StandardOutput& out_;
  const ConsoleFlags& flags_;
  // What is ending the run: the report's message code, the Break's text, or 0 for the normal end,
  // which closes without the prompt.
  MessageCode run_error_code_ = 0;
};

}  // namespace console
