#pragma once
// The console: every operation the editor calls. Each one either succeeds or ends the run through
// the fatal report, so the editor never tests a result. The call site of each operation is taken
// from the editor's call, for the report's address.

#include <cstdint>
#include <functional>

#include "console/call_site.hpp"
#include "console/file_host.hpp"
#include "console/file_table.hpp"
#include "console/host_ports.hpp"
#include "console/keyboard.hpp"
#include "console/number_input.hpp"
#include "console/run_control.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"

namespace console {

class Console {
 public:
  explicit Console(const HostPorts& ports);

  // Runs `program` from the start of the run to its end and gives the exit status: the program's
  // own end, or one the host ends the run with from outside (console::ProgramEnd thrown from a
  // wait), after which the open files are closed.
  int run(const std::function<void(Console&)>& program);

  // Screen.
  void clear_screen(CallSite site = CallSite::here());
  void move_cursor(int row, int column, CallSite site = CallSite::here());
  void move_cursor(int row, CallSite site = CallSite::here());
  void set_colour(int foreground, int background, CallSite site = CallSite::here());
  void write_text(const Text& text, CallSite site = CallSite::here());
  void write_line(const Text& text, CallSite site = CallSite::here());
  void tab_to(int column, CallSite site = CallSite::here());
  void end_line(CallSite site = CallSite::here());
  // Shows the picture as one frame of an animation, at the display's pace.
  void show_frame(CallSite site = CallSite::here());

  // Keys.
  Text read_key(CallSite site = CallSite::here());
  Text poll_key(CallSite site = CallSite::here());
  double text_value(const Text& text, CallSite site = CallSite::here());

  // Number input.
  float prompt_number(const Text& prompt, CallSite site = CallSite::here());

  // Files.
  void open_binary(const Text& name, int file_number, CallSite site = CallSite::here());
  void write_at(int file_number, std::int32_t position, const Text& bytes, CallSite site = CallSite::here());
  void close_file(int file_number, CallSite site = CallSite::here());

  // The end.
  [[noreturn]] void end_program();

  const ConsoleState& state() const { return screen_.state(); }

 private:
  // Runs one operation; a failure inside it becomes the fatal report at `site`.
  template <typename Operation>
  auto guarded(CallSite site, Operation&& operation) -> decltype(operation());

  ConsoleFlags flags_;
  Display& display_;
  Screen screen_;
  Keyboard keyboard_;
  FileTable files_;
  NumberInput number_input_;
  RunControl run_control_;
};

}  // namespace console
