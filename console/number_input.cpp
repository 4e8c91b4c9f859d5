#include "console/number_input.hpp"

#include <cstdint>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"
#include "console/line_number.hpp"
#include "console/message_table.hpp"

namespace console {

void NumberInput::write_bytes(std::string_view bytes) {
  for (char byte : bytes) screen_.put_byte(static_cast<std::uint8_t>(byte));
}

void NumberInput::beep() {
  out_.write("\a");
}

Keystroke NumberInput::await_key(const LineEditor& editor, const LineView& view) {
  ConsoleState& state = screen_.state();
  const GridPosition cell = view.cursor_cell(editor.cursor());
  state.cursor_row = cell.row;
  state.cursor_column = cell.column;
  state.cursor_shape = editor.insert_mode() ? CursorShape::half_block : CursorShape::underline;
  state.cursor_visible = true;
  try {
    const Keystroke key = keyboard_.next_keystroke();
    state.cursor_visible = false;
    return key;
  } catch (const InputEnded&) {
    state.cursor_visible = false;
    throw Failure{error::input_past_end};
  }
}

void NumberInput::put_held_run(LineEditor& editor, LineView& view) {
  if (!editor.holding()) return;
  if (!editor.put_held_run()) beep();
  view.show(editor.line());
}

Text NumberInput::edit_line() {
  LineEditor editor;
  LineView view(screen_);
  for (;;) {
    // Typed-ahead characters wait in the run until the keyboard is empty, so that they are drawn
    // together rather than one by one.
    if (editor.holding() && !keyboard_.key_waiting()) put_held_run(editor, view);
    const LineKeyAction action = line_key_of(await_key(editor, view));
    if (action.key == LineKey::not_delivered) continue;
    if (action.key == LineKey::typed) {
      if (editor.run_full()) put_held_run(editor, view);
      editor.hold(action.character);
      continue;
    }
    // The held run goes in before any key of the table takes effect.
    put_held_run(editor, view);
    switch (editor.apply(action.key)) {
      case LineEditor::Outcome::editing:
        break;
      case LineEditor::Outcome::beep:
        beep();
        break;
      case LineEditor::Outcome::finished:
        view.move_print_position_to(editor.cursor());
        screen_.end_line();
        return editor.line();
      case LineEditor::Outcome::break_pressed:
        view.move_print_position_behind_line();
        throw BreakPressed{};
    }
    view.show(editor.line());
  }
}

float NumberInput::prompt_number(const Text& prompt) {
  for (;;) {
    // The prompt goes exactly where the print position stands: no line end before it, nothing
    // added behind it.
    write_bytes(prompt);
    const Text line = edit_line();
    const LineNumber number = number_of_line(line);
    if (number.value) return *number.value;
    if (number.error != 0) {
      screen_.end_line();
      write_bytes(message_text(message_code(message_class::error, number.error)));
    }
    screen_.end_line();
    write_bytes(message_text(runtime_text::redo_from_start));
    screen_.end_line();
  }
}

}  // namespace console
