/*
 * Passes a program's output through libvterm and lets tests read the resulting cells, with
 * switches that make it behave like other terminals. feed holds back what is cut off at the end of
 * a piece, can answer the SGR query in libvterm's place, and gives the rest to write_to_vterm,
 * which may wrap fill sequences. Answers and key bytes meet in send, which drops them, passes them
 * to the sender or stores them for take_replies. Callbacks set up in the constructor keep the
 * cursor's look, the bells and the scrolled rows in members.
 */
#include "tests/support/vterm_screen.hpp"

#include <vterm.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "host/pc/cp437.hpp"
#include "host/terminal/utf8.hpp"
#include "tests/support/utf8_tail.hpp"

namespace testing_support {

namespace {

// Default goes first, since libvterm flags it beside the type and it would also match indexed or
// RGB; `foreground` picks which flag to test. Members a kind does not use stay zero, so that ==
// compares only what matters.
VtermScreen::Colour colour_of(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return {};
  if (VTERM_COLOR_IS_INDEXED(&colour)) return VtermScreen::Colour::indexed_colour(colour.indexed.idx);
  return VtermScreen::Colour::rgb_colour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// The cell at a row and column counted from 1; a cell off the screen is a fault of the test.
VTermScreenCell cell_of(VTermScreen* screen, int rows, int columns, int row, int column) {
  if (row < 1 || row > rows || column < 1 || column > columns) {
    throw std::out_of_range("no cell at " + std::to_string(row) + "," + std::to_string(column));
  }
  VTermScreenCell c{};
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
  return c;
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  if (!vt_) throw std::runtime_error("libvterm: no terminal");
  vterm_set_utf8(vt_, 1);
  // A lambda without captures converts to the C function pointer libvterm wants; the object comes
  // back through `user`.
  vterm_output_set_callback(
      vt_, [](const char* s, size_t len, void* user) { static_cast<VtermScreen*>(user)->send(s, len); },
      this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to the table, which must outlive this constructor.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      auto& self = *static_cast<VtermScreen*>(user);
      switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
          self.cursor_visible_ = value->boolean != 0;
          break;
        case VTERM_PROP_CURSORBLINK:
          self.cursor_blink_ = value->boolean != 0;
          break;
        case VTERM_PROP_CURSORSHAPE:
          // The cast holds only while CursorShape keeps libvterm's numbers: 1 block, 2 underline,
          // 3 bar.
          self.cursor_shape_ = static_cast<CursorShape>(value->number);
          break;
        default:
          break;
      }
      // Accepts the property; on 0 libvterm would not take the change into its own state.
      return 1;
    };
    c.bell = [](void* user) {
      ++static_cast<VtermScreen*>(user)->bells_;
      return 1;
    };
    // libvterm offers each row that leaves the top for the scrollback; only the count is kept, not
    // the row.
    c.sb_pushline = [](int, const VTermScreenCell*, void* user) {
      ++static_cast<VtermScreen*>(user)->scrolled_lines_;
      return 1;
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // After the callbacks are set, so that the cursor properties the reset announces are recorded.
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

namespace {

// DECRQSS on the SGR in force, and the answer of a terminal that does not report it.
constexpr std::string_view sgr_request = "\x1bP$qm\x1b\\";
// The 0 says the request was not recognised; a 1 would introduce the setting itself.
constexpr std::string_view setting_not_known = "\x1bP0$r\x1b\\";

// How many bytes at the end of `bytes` may begin `sequence`: they wait for the rest.
std::size_t unfinished_prefix(std::string_view bytes, std::string_view sequence) {
  // Tries the longest first: for ESC P $ q m ESC the answer must be 6, where a search from the
  // short end would stop at the last ESC with 1. It starts one short of the whole sequence,
  // because feed finds whole ones itself.
  for (std::size_t length = std::min(bytes.size(), sequence.size() - 1); length > 0; --length) {
    if (bytes.substr(bytes.size() - length) == sequence.substr(0, length)) return length;
  }
  return 0;
}

// Where a control sequence `CSI [digits ; ...] final` with one of `finals` begins in `bytes` from
// `from`, and its length.
std::pair<std::size_t, std::size_t> find_sequence(std::string_view bytes, std::size_t from,
                                                  std::string_view finals) {
  for (std::size_t at = bytes.find("\x1b[", from); at != std::string_view::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
    // With finals "J", ESC [ 2 J gives its position and length 4. ESC [ ? 2 J does not match, as
    // "?" is no digit or semicolon, and the search goes on at the next ESC [.
    if (end < bytes.size() && finals.find(bytes[end]) != std::string_view::npos) return {at, end + 1 - at};
  }
  return {std::string_view::npos, 0};
}

}  // namespace

void VtermScreen::feed(std::string_view bytes) {
  held_.append(bytes);
  std::size_t complete = length_without_unfinished_utf8(held_);
  // Looks only at the part before an unfinished character, and holds back a request cut in two,
  // which libvterm would otherwise answer itself.
  if (!reports_direct_colour_)
    complete -= unfinished_prefix(std::string_view(held_).substr(0, complete), sgr_request);
  // Copied out and erased before anything is written: a sender runs inside the writes below, and
  // by then held_ has only the bytes that still wait.
  const std::string whole = held_.substr(0, complete);
  held_.erase(0, complete);
  std::string_view rest = whole;
  if (!reports_direct_colour_) {
    for (auto at = rest.find(sgr_request); at != std::string_view::npos; at = rest.find(sgr_request)) {
      // The text before the request goes in first, so that answers leave in the order of their
      // queries. The request itself never reaches libvterm.
      write_to_vterm(rest.substr(0, at));
      send(setting_not_known.data(), setting_not_known.size());
      rest.remove_prefix(at + sgr_request.size());
    }
  }
  write_to_vterm(rest);
  vterm_screen_flush_damage(screen_);
}

// With no finals set, the bytes go in unchanged. With "@" set, "ab", ESC [ 3 @, "cd" is written as
// "ab", then the wrapped sequence, then "cd".
void VtermScreen::write_to_vterm(std::string_view bytes) {
  if (!fills_with_default_.empty()) {
    // Each such sequence runs with the default background, the pen in force saved around it
    // (DECSC and DECRC keep the pen too). A sequence split between two writes is not seen: the
    // program writes each picture whole.
    std::size_t done = 0;
    for (auto [at, length] = find_sequence(bytes, 0, fills_with_default_); at != std::string_view::npos;
         std::tie(at, length) = find_sequence(bytes, done, fills_with_default_)) {
      vterm_input_write(vt_, bytes.data() + done, at - done);
      // The literals are split because "\x1b7" would be read as one hexadecimal number. ESC 8 also
      // puts the cursor back, so the finals must be of sequences that leave the cursor where it
      // is.
      const std::string filled =
          "\x1b"
          "7\x1b[49m" +
          std::string(bytes.substr(at, length)) +
          "\x1b"
          "8";
      vterm_input_write(vt_, filled.data(), filled.size());
      done = at + length;
    }
    bytes.remove_prefix(done);
  }
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VtermScreen::send_key(VTermKey key, VTermModifier modifiers) {
  sending_key_ = true;
  vterm_keyboard_key(vt_, key, modifiers);
  sending_key_ = false;
}

void VtermScreen::send_character(char32_t character, VTermModifier modifiers) {
  sending_key_ = true;
  vterm_keyboard_unichar(vt_, static_cast<std::uint32_t>(character), modifiers);
  sending_key_ = false;
}

// libvterm sends the marks only while bracketed paste is on. The text goes straight to send, not
// through the keyboard calls, and the flag covers all three steps so that it goes out even with
// answers off.
void VtermScreen::paste(std::string_view text) {
  sending_key_ = true;
  vterm_keyboard_start_paste(vt_);
  send(text.data(), text.size());
  vterm_keyboard_end_paste(vt_);
  sending_key_ = false;
}

void VtermScreen::send(const char* bytes, std::size_t length) {
  if (!sending_key_ && !answers_queries_) return;
  // Bytes stored before a sender was set stay in replies_ until take_replies.
  if (sender_) {
    sender_(std::string_view(bytes, length));
  } else {
    replies_.append(bytes, length);
  }
}

void VtermScreen::resize(int rows, int columns) {
  // The bounds checks and row_text use these, so they must follow libvterm's size.
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  vterm_screen_flush_damage(screen_);
}

char32_t VtermScreen::character(int row, int column) const {
  const VTermScreenCell c = cell_of(screen_, rows_, columns_, row, column);
  // Gives the base character alone; combining marks are left to characters and text.
  return c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
}

std::u32string VtermScreen::characters(int row, int column) const {
  const VTermScreenCell c = cell_of(screen_, rows_, columns_, row, column);
  if (c.chars[0] == 0) return U" ";
  std::u32string out;
  // A cell's list ends at the first zero or, when full, at the end of the array.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) out.push_back(c.chars[i]);
  return out;
}

std::string VtermScreen::text(int row, int column) const {
  const VTermScreenCell c = cell_of(screen_, rows_, columns_, row, column);
  if (c.chars[0] == 0) return " ";
  std::string out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) host::append_utf8(out, c.chars[i]);
  return out;
}

std::string VtermScreen::row_text(int row) const {
  return row_text(row, 1, columns_);
}

std::string VtermScreen::row_text(int row, int column, int length) const {
  std::string out;
  // Stops at the last column: on 80 columns, column 79 with length 5 gives two. A start below 1
  // throws from the cell lookup.
  for (int c = column; c < column + length && c <= columns_; ++c) out += text(row, c);
  return out;
}

std::string VtermScreen::screen_text() const {
  std::string out;
  // The bar makes trailing blanks visible.
  for (int row = 1; row <= rows_; ++row) out += row_text(row) + "|\n";
  return out;
}

VtermScreen::Colour VtermScreen::foreground(int row, int column) const {
  return colour_of(cell_of(screen_, rows_, columns_, row, column).fg, true);
}

VtermScreen::Colour VtermScreen::background(int row, int column) const {
  return colour_of(cell_of(screen_, rows_, columns_, row, column).bg, false);
}

bool VtermScreen::blink(int row, int column) const {
  return cell_of(screen_, rows_, columns_, row, column).attrs.blink != 0;
}
bool VtermScreen::bold(int row, int column) const {
  return cell_of(screen_, rows_, columns_, row, column).attrs.bold != 0;
}
// Only the attribute: foreground and background return the colours as set, not swapped.
bool VtermScreen::reverse(int row, int column) const {
  return cell_of(screen_, rows_, columns_, row, column).attrs.reverse != 0;
}

int VtermScreen::cursor_row() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  // libvterm counts from 0, so the top row reads as 1.
  return pos.row + 1;
}

int VtermScreen::cursor_column() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

std::string VtermScreen::take_replies() {
  std::string replies;
  // The swap leaves replies_ empty, so a second call returns only what came in between.
  replies.swap(replies_);
  return replies;
}

std::string describe(const VtermScreen::Colour& colour) {
  using Kind = VtermScreen::Colour::Kind;
  switch (colour.kind) {
    case Kind::terminal_default:
      return "default";
    case Kind::indexed:
      return "#" + std::to_string(colour.index);
    case Kind::rgb:
      return "rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
             std::to_string(colour.blue) + ")";
  }
  // Reached only by a value outside the enum, as the switch returns for each named kind.
  return "?";
}

}  // namespace testing_support
