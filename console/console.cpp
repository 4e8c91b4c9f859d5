/*
 * Gives the program one object for screen, keyboard, files and number input, and turns their
 * exceptions into orderly ends of the run. Nearly every operation passes through guarded, which
 * hands a failure to run_control_ together with the caller's site. The resulting ProgramEnd
 * travels up through the program to run, which closes the files and returns the exit status.
 */
#include "console/console.hpp"

#include "console/failure.hpp"
#include "console/number_to_byte.hpp"
#include "console/text_value.hpp"

namespace console {

Console::Console(const HostPorts& ports)
    : flags_(ports.flags),
      display_(ports.display),
      keyboard_(ports.keys, ports.display, screen_.state(), flags_),
      files_(ports.files),
      number_input_(screen_, keyboard_, ports.out),
      run_control_(screen_, ports.keys, files_, ports.display, ports.out, flags_) {}

// A program that simply returns is ended through run_control_ as well, so both ways out arrive at
// the same handler. Only ProgramEnd is caught here.
int Console::run(const std::function<void(Console&)>& program) {
  try {
    program(*this);
    run_control_.end_program();
  } catch (const ProgramEnd& end) {
    // The program's own ends have closed the files already; an end from outside (the host's run
    // loop) has not.
    files_.close_all();
    return end.exit_status;
  }
}

// The three calls in the handlers must leave by throwing, because an operation with a result, such
// as read_key, would have nothing to return after them. What they throw isn't caught by the
// neighbouring handlers and goes on to the caller.
template <typename Operation>
auto Console::guarded(CallSite site, Operation&& operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const Failure& failure) {
    run_control_.fatal_error(failure.error_number, site);
  } catch (const InputEnded&) {
    // Redirected standard input ran out while a key was awaited: the run ends quietly.
    run_control_.end_program();
  } catch (const BreakPressed&) {
    run_control_.break_program();
  }
}

void Console::clear_screen(CallSite site) {
  guarded(site, [&] { screen_.clear_screen(); });
}
void Console::move_cursor(int row, int column, CallSite site) {
  guarded(site, [&] { screen_.move_cursor(row, column); });
}
void Console::move_cursor(int row, CallSite site) {
  guarded(site, [&] { screen_.move_cursor(row); });
}
void Console::set_colour(int foreground, int background, CallSite site) {
  guarded(site, [&] { screen_.set_colour(foreground, background); });
}
void Console::write_text(const Text& text, CallSite site) {
  guarded(site, [&] { screen_.write_text(text); });
}
void Console::write_line(const Text& text, CallSite site) {
  guarded(site, [&] { screen_.write_line(text); });
}
void Console::tab_to(int column, CallSite site) {
  guarded(site, [&] { screen_.tab_to(column); });
}
void Console::end_line(CallSite site) {
  guarded(site, [&] { screen_.end_line(); });
}
void Console::show_frame(CallSite site) {
  guarded(site, [&] { display_.present_frame(screen_.state()); });
}

Text Console::read_key(CallSite site) {
  return guarded(site, [&] { return keyboard_.read_key(); });
}
Text Console::poll_key(CallSite site) {
  return guarded(site, [&] { return keyboard_.poll_key(); });
}
double Console::text_value(const Text& text, CallSite site) {
  // The console:: is needed: inside the class the plain name finds this member, not the free
  // function.
  return guarded(site, [&] { return console::text_value(text); });
}

float Console::prompt_number(const Text& prompt, CallSite site) {
  return guarded(site, [&] { return number_input_.prompt_number(prompt); });
}

void Console::open_binary(const Text& name, int file_number, CallSite site) {
  guarded(site, [&] { files_.open_binary(name, file_number); });
}
void Console::write_at(int file_number, std::int32_t position, const Text& bytes, CallSite site) {
  guarded(site, [&] { files_.write_at(file_number, position, bytes); });
}
void Console::close_file(int file_number, CallSite site) {
  guarded(site, [&] { files_.close_file(file_number); });
}

// Not guarded and without a site, since a wanted end has no failure to report.
void Console::end_program() {
  run_control_.end_program();
}

}  // namespace console
