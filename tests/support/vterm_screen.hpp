#pragma once
// A terminal emulated by libvterm, for tests that check what a program's output looks like: feed
// it the bytes the program writes, then ask what each cell shows (its text, colours, blink), where
// the cursor is and whether it is shown, and whether anything scrolled off the top. What the
// terminal sends back (its answers to queries, the bytes of keys typed on it) is kept for
// take_replies, or handed to a sender when one is set.
//
// Rows and columns count from 1, as the grid's do. The emulator starts as a freshly reset terminal
// in UTF-8: default colours, cursor at (1, 1) and shown, a blinking block, automatic wrap on.
//
//   testing_support::VtermScreen screen(25, 80);
//   screen.feed("\x1b[2;3H\x1b[31mA");
//   screen.text(2, 3);                       // "A"
//   screen.foreground(2, 3).index;           // 1 (red)
//   screen.cursor_row(), screen.cursor_column();  // 2, 4

#include <vterm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace testing_support {

class VtermScreen {
 public:
  // A colour as the emulated terminal holds it: its default colour, one of the 256 indexed colours
  // (0-7 normal, 8-15 bright), or a 24-bit colour.
  struct Colour {
    enum class Kind { terminal_default, indexed, rgb };
    Kind kind = Kind::terminal_default;
    int index = 0;                              // when indexed
    std::uint8_t red = 0, green = 0, blue = 0;  // when rgb
    friend bool operator==(const Colour&, const Colour&) = default;
    bool is_index(int i) const { return kind == Kind::indexed && index == i; }
    static Colour indexed_colour(int index) { return Colour{Kind::indexed, index, 0, 0, 0}; }
    static Colour rgb_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
      return Colour{Kind::rgb, 0, r, g, b};
    }
  };

  // Libvterm's shapes of the cursor.
  enum class CursorShape { block = 1, underline = 2, bar = 3 };

  VtermScreen(int rows = 25, int columns = 80);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // The bytes a program wrote to the terminal, in any number of pieces (a sequence may be split).
  void feed(std::string_view bytes);
  // A new window size, as when the user resizes the terminal.
  void resize(int rows, int columns);
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Where the terminal's own bytes go (towards the program) instead of being kept for take_replies.
  using Sender = std::function<void(std::string_view)>;
  void set_sender(Sender sender) { sender_ = std::move(sender); }
  // Whether the terminal answers queries (device attributes, cursor position). A terminal that
  // does not is a test case of its own; keys are sent either way.
  void set_answers_queries(bool answers) { answers_queries_ = answers; }
  // Whether the terminal gives a direct colour back when asked for the SGR in force (DECRQSS), as
  // terminals that show 24-bit colours do. Off by default: the terminal answers that it does not
  // know the setting, as VTE does, and so is taken for one of 16 colours, as libvterm is drawn in
  // the tests' assertions; libvterm itself would give the colour back.
  void set_reports_direct_colour(bool reports) { reports_direct_colour_ = reports; }
  // The control sequences (by their final byte) that fill the cells they make with the terminal's
  // default colours instead of the ones in force: "@" (insert-character) behaves as konsole,
  // "@PJKX" (insert, delete, erase in display and line, erase characters) as GNU screen with its
  // default `bce off`.
  void set_fills_with_default(std::string finals) { fills_with_default_ = std::move(finals); }
  // The bytes this terminal sends for a key, as typed on it.
  void send_key(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void send_character(char32_t character, VTermModifier modifiers = VTERM_MOD_NONE);
  // Pastes `text` as this terminal does: between the marks where the program has switched
  // bracketed paste on, as it stands otherwise.
  void paste(std::string_view text);

  // The text of a cell as UTF-8; a cell never written, or erased, is " ".
  std::string text(int row, int column) const;
  // The first character of a cell; U' ' for one never written or erased.
  char32_t character(int row, int column) const;
  // Every character of a cell, as the emulator decoded them (a base and any combining marks);
  // U" " for one never written or erased.
  std::u32string characters(int row, int column) const;
  // A whole row's text, one character per cell (erased cells as blanks), trailing blanks kept.
  std::string row_text(int row) const;
  // `length` columns of a row from `column` (fewer where the row ends first).
  std::string row_text(int row, int column, int length) const;
  // Every row, one per line ending in "|", for a failure message.
  std::string screen_text() const;
  Colour foreground(int row, int column) const;
  Colour background(int row, int column) const;
  bool blink(int row, int column) const;
  bool bold(int row, int column) const;
  bool reverse(int row, int column) const;

  int cursor_row() const;
  int cursor_column() const;
  bool cursor_visible() const { return cursor_visible_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  bool cursor_blinking() const { return cursor_blink_; }

  // Rows pushed off the top of the screen so far: a picture that scrolls the terminal shows here.
  int scrolled_lines() const { return scrolled_lines_; }
  // Bells rung so far (a BEL that reached the terminal).
  int bells() const { return bells_; }
  // What the terminal sent so far (answers to a cursor position report, for example, and keys)
  // while no sender was set, and forget it.
  std::string take_replies();

 private:
  void send(const char* bytes, std::size_t length);
  // Hands bytes to libvterm, as far as they are whole, with the changes that make it behave as the
  // terminal it stands for.
  void write_to_vterm(std::string_view bytes);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_;
  int columns_;
  bool cursor_visible_ = true;
  bool cursor_blink_ = true;
  CursorShape cursor_shape_ = CursorShape::block;
  int scrolled_lines_ = 0;
  std::string held_;  // an unfinished UTF-8 character, until the rest of it arrives
  int bells_ = 0;
  std::string replies_;
  Sender sender_;
  bool answers_queries_ = true;
  bool sending_key_ = false;
  bool reports_direct_colour_ = false;
  std::string fills_with_default_;
};

// A colour as a failure message names it: "default", "#4", "rgb(170,85,0)".
std::string describe(const VtermScreen::Colour& colour);

}  // namespace testing_support
