/*
 * Brings the run to its end by way of closing_sequence, which closes the files, may wait for a
 * key, shows the last screen and throws ProgramEnd. Before that, each way of ending sets
 * run_error_code_, and a nonzero code is what allows the closing prompt. Report bytes go through
 * emit, to the grid at the display cursor or to standard output.
 */
#include "console/run_control.hpp"

#include <chrono>
#include <cstdio>

#include "console/failure.hpp"
#include "console/message_table.hpp"

namespace console {

namespace {

std::string hex4(std::uint16_t value) {
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value));
  return digits;
}

// The closing prompt's pause: long enough that keys pressed in the moment of the failure are
// emptied away rather than taken as the answer.
constexpr std::chrono::milliseconds closing_pause{150};

}  // namespace

void RunControl::emit(std::string_view bytes) {
  if (flags_.output_is_console) {
    screen_.teletype(bytes);
  } else {
    out_.write(bytes);
  }
}

void RunControl::line_break() {
  emit("\r\n");
  // teletype moves only the display cursor, so the print position has to be moved along
  // separately.
  screen_.follow_report_line_break();
}

void RunControl::fatal_error(MessageCode code, CallSite site) {
  // The high byte of a code is its message class. A bare number such as 6 has class 0 and is
  // rebuilt as an error before its text is looked up.
  std::uint8_t message_class_byte = static_cast<std::uint8_t>(code >> 8);
  if (message_class_byte == 0) {
    message_class_byte = message_class::error;
    code = message_code(message_class_byte, static_cast<std::uint8_t>(code & 0xFF));
  }
  run_error_code_ = code;

  // The report starts where the print position stands.
  screen_.place_cursor_at_print_position();
  line_break();
  emit(message_text(code));
  if (message_class_byte == message_class::error || message_class_byte == message_class::runtime_text) {
    emit(message_text(runtime_text::in));
  }
  if (message_class_byte != message_class::startup) {
    emit(message_text(runtime_text::module));
    emit(module_name);
    emit(message_text(runtime_text::at_address));
    emit(hex4(site.module) + ":" + hex4(site.line));
    line_break();
  }
  closing_sequence(exit_status::fatal_report);
}

void RunControl::break_program() {
  keys_.discard_waiting();
  run_error_code_ = runtime_text::break_text;
  screen_.place_cursor_at_print_position();
  emit(message_text(runtime_text::break_text));
  closing_sequence(exit_status::normal);
}

void RunControl::end_program() {
  run_error_code_ = 0;
  closing_sequence(exit_status::normal);
}

void RunControl::closing_sequence(int status) {
  files_.close_all();

  if (run_error_code_ != 0 && flags_.input_is_console && flags_.output_is_console) {
    line_break();
    emit(message_text(runtime_text::hit_any_key));
    // The report and the prompt are so far only in the grid; without this the wait would begin
    // before they are shown.
    display_.present(screen_.state());
    keys_.pause(closing_pause);
    keys_.discard_waiting();
    keys_.wait_key();
    line_break();
  }

  ConsoleState& state = screen_.state();
  // emit does not set screen_used, so a report alone leaves row 25 and the cursor's look as they
  // are.
  if (state.screen_used) {
    screen_.blank_bottom_row();
    screen_.place_cursor_at_print_position();
    state.cursor_visible = true;
    state.cursor_shape = CursorShape::user;
  }
  display_.present(state);
  throw ProgramEnd{status};
}

}  // namespace console
