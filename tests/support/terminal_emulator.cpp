/*
 * Keeps a libvterm terminal in memory: bytes given to feed change its screen, and the getters read
 * that screen back cell by cell. What the cells do not hold (the cursor's visibility, shape and
 * blink, and the bells) comes through static callbacks, which get the object as their user pointer
 * and store the news in its members. Bytes that libvterm produces pass through send, where a flag
 * raised around the key calls tells keys from answers to queries. Positions count from 1 here and
 * from 0 in libvterm.
 */
#include "tests/support/terminal_emulator.hpp"

#include <stdexcept>

#include "tests/support/utf8_tail.hpp"

namespace testing_support {

namespace {

// The lead byte carries the highest bits and each byte after it six more: U+2588 becomes E2 96 88.
void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

TerminalEmulator::TerminalEmulator(int rows, int columns)
    : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  if (!vterm_) throw std::runtime_error("libvterm: no terminal");
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &TerminalEmulator::on_output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Static because libvterm keeps the pointer to this table, not a copy. One table serves every
  // emulator, since the object travels separately as the user pointer.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &TerminalEmulator::on_settermprop;
    c.bell = &TerminalEmulator::on_bell;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Comes after the callbacks are set, so that the cursor properties announced by the reset reach
  // the members.
  vterm_screen_reset(screen_, 1);
}

TerminalEmulator::~TerminalEmulator() {
  // Frees the screen too, which belongs to the terminal.
  vterm_free(vterm_);
}

// Of a three-byte character cut after E2 82, both bytes wait in held_ and nothing is written; when
// AC arrives, all three go in together.
void TerminalEmulator::feed(std::string_view bytes) {
  held_.append(bytes);
  const std::size_t complete = length_without_unfinished_utf8(held_);
  if (complete > 0) vterm_input_write(vterm_, held_.data(), complete);
  held_.erase(0, complete);
}

void TerminalEmulator::resize(int rows, int columns) {
  // cell and row_text take their limits from these two, so they must change together with
  // libvterm's own size.
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
}

void TerminalEmulator::send_key(VTermKey key, VTermModifier modifiers) {
  // libvterm calls on_output before the keyboard call returns, so the flag covers the bytes of
  // this key.
  sending_key_ = true;
  vterm_keyboard_key(vterm_, key, modifiers);
  sending_key_ = false;
}

void TerminalEmulator::send_character(char32_t character, VTermModifier modifiers) {
  sending_key_ = true;
  vterm_keyboard_unichar(vterm_, static_cast<std::uint32_t>(character), modifiers);
  sending_key_ = false;
}

void TerminalEmulator::send(const char* bytes, std::size_t length) {
  // With answers off, a cursor position report is dropped here while an arrow key still goes out.
  if (!sending_key_ && !answers_queries_) return;
  if (sender_) sender_(std::string_view(bytes, length));
}

VTermScreenCell TerminalEmulator::cell(int row, int column) const {
  // Without this check a wrong position would read as a blank cell, and a faulty test could pass.
  if (row < 1 || row > rows_ || column < 1 || column > columns_) throw std::out_of_range("no such cell");
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

std::string TerminalEmulator::cell_text(int row, int column) const {
  const VTermScreenCell c = cell(row, column);
  if (c.chars[0] == 0) return " ";
  std::string out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) append_utf8(out, c.chars[i]);
  return out;
}

// The default test comes first because libvterm marks a default colour by a flag beside its type,
// so it would also pass as indexed or RGB.
TerminalColour TerminalEmulator::colour_of(VTermColor colour) const {
  TerminalColour result;
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    result.kind = TerminalColour::Kind::terminal_default;
  } else if (VTERM_COLOR_IS_INDEXED(&colour)) {
    result.kind = TerminalColour::Kind::indexed;
    result.index = colour.indexed.idx;
  } else {
    result.kind = TerminalColour::Kind::rgb;
  }
  // Must follow the choice of kind: the conversion turns the colour into plain RGB in place, and
  // the index and default flags are gone afterwards.
  vterm_screen_convert_color_to_rgb(screen_, &colour);
  result.red = colour.rgb.red;
  result.green = colour.rgb.green;
  result.blue = colour.rgb.blue;
  return result;
}

TerminalColour TerminalEmulator::foreground(int row, int column) const {
  return colour_of(cell(row, column).fg);
}
TerminalColour TerminalEmulator::background(int row, int column) const {
  return colour_of(cell(row, column).bg);
}
bool TerminalEmulator::blinking(int row, int column) const {
  return cell(row, column).attrs.blink != 0;
}

std::string TerminalEmulator::row_text(int row) const {
  return row_text(row, 1, columns_);
}

std::string TerminalEmulator::row_text(int row, int column, int length) const {
  std::string out;
  // Ends at the last column: on 80 columns, column 78 with length 10 gives columns 78 to 80.
  for (int c = column; c < column + length && c <= columns_; ++c) out += cell_text(row, c);
  return out;
}

std::string TerminalEmulator::screen_text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row_text(r) + "|\n";
  return out;
}

int TerminalEmulator::cursor_row() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row + 1;
}

int TerminalEmulator::cursor_column() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col + 1;
}

int TerminalEmulator::on_settermprop(VTermProp prop, VTermValue* value, void* self) {
  auto& emulator = *static_cast<TerminalEmulator*>(self);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      emulator.cursor_visible_ = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORBLINK:
      emulator.cursor_blinking_ = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      // Shapes other than underline and left bar count as a block.
      emulator.cursor_shape_ = value->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::underline
                               : value->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::bar
                                                                                  : CursorShape::block;
      break;
    default:
      break;
  }
  // Tells libvterm the property is accepted, the ignored ones included; on 0 it would not take the
  // change into its own state.
  return 1;
}

int TerminalEmulator::on_bell(void* self) {
  ++static_cast<TerminalEmulator*>(self)->bells_;
  return 1;
}

void TerminalEmulator::on_output(const char* bytes, std::size_t length, void* self) {
  static_cast<TerminalEmulator*>(self)->send(bytes, length);
}

}  // namespace testing_support
