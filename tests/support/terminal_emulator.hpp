#pragma once
// A terminal emulator in memory (libvterm): the program's output goes in, and a test reads the
// screen it makes, cell by cell, with colours and the cursor. What the terminal sends back (its
// answers to queries, the bytes of keys) comes out through one callback.

#include <vterm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace testing_support {

// The colour of a cell as the terminal holds it.
struct TerminalColour {
  enum class Kind { terminal_default, indexed, rgb };
  Kind kind = Kind::terminal_default;
  int index = -1;                             // the palette index (0-255) of an indexed colour
  std::uint8_t red = 0, green = 0, blue = 0;  // the colour as shown, whatever its kind

  bool is_index(int i) const { return kind == Kind::indexed && index == i; }
  bool is_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    return kind == Kind::rgb && red == r && green == g && blue == b;
  }
};

enum class CursorShape { block, underline, bar };

class TerminalEmulator {
 public:
  TerminalEmulator(int rows, int columns);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Where the terminal's own bytes go (towards the program).
  using Sender = std::function<void(std::string_view)>;
  void set_sender(Sender sender) { sender_ = std::move(sender); }
  // Whether the terminal answers queries (device attributes, cursor position). A terminal that
  // does not is a test case of its own; keys are sent either way.
  void set_answers_queries(bool answers) { answers_queries_ = answers; }

  // The program's output, as the terminal receives it.
  void feed(std::string_view bytes);
  void resize(int rows, int columns);

  // The bytes this terminal sends for a key, handed to the sender.
  void send_key(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void send_character(char32_t character, VTermModifier modifiers = VTERM_MOD_NONE);

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Rows and columns count from 1, as the program's screen does.
  // The glyph of a cell as UTF-8; a cell that was never written or was erased is a blank.
  std::string cell_text(int row, int column) const;
  TerminalColour foreground(int row, int column) const;
  TerminalColour background(int row, int column) const;
  bool blinking(int row, int column) const;
  // The whole row, one glyph per column (blanks included).
  std::string row_text(int row) const;
  // `length` columns of a row from `column`.
  std::string row_text(int row, int column, int length) const;
  // Every row, one per line, for a failure message.
  std::string screen_text() const;

  int cursor_row() const;
  int cursor_column() const;
  bool cursor_visible() const { return cursor_visible_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  bool cursor_blinking() const { return cursor_blinking_; }
  int bells() const { return bells_; }

 private:
  VTermScreenCell cell(int row, int column) const;
  TerminalColour colour_of(VTermColor colour) const;
  void send(const char* bytes, std::size_t length);

  std::string held_;  // an unfinished UTF-8 character, until the rest of it arrives

  static int on_settermprop(VTermProp prop, VTermValue* value, void* self);
  static int on_bell(void* self);
  static void on_output(const char* bytes, std::size_t length, void* self);

  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  Sender sender_;
  bool answers_queries_ = true;
  bool sending_key_ = false;
  bool cursor_visible_ = true;
  bool cursor_blinking_ = true;
  CursorShape cursor_shape_ = CursorShape::block;
  int bells_ = 0;
};

}  // namespace testing_support
