#include "console/line_editor.hpp"

#include <algorithm>

namespace console {

namespace {

// Words for Ctrl-Left and Ctrl-Right are runs of ASCII letters and digits; every other byte,
// code page 437 letters included, separates them.
bool is_word_character(char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

constexpr std::size_t tab_width = 8;

}  // namespace

bool LineEditor::put(std::string_view piece) {
  const std::size_t length =
      insert_mode_ ? line_.size() + piece.size() : std::max(line_.size(), cursor_ + piece.size());
  if (length > longest_line) return false;
  if (insert_mode_) {
    line_.insert(cursor_, piece);
  } else {
    line_.replace(cursor_, std::min(piece.size(), line_.size() - cursor_), piece);
  }
  cursor_ += piece.size();
  return true;
}

bool LineEditor::put_held_run() {
  const bool accepted = put(run_);
  run_.clear();
  return accepted;
}

void LineEditor::move_word_left() {
  while (cursor_ > 0 && !is_word_character(line_[cursor_ - 1])) --cursor_;
  while (cursor_ > 0 && is_word_character(line_[cursor_ - 1])) --cursor_;
}

void LineEditor::move_word_right() {
  while (cursor_ < line_.size() && is_word_character(line_[cursor_])) ++cursor_;
  while (cursor_ < line_.size() && !is_word_character(line_[cursor_])) ++cursor_;
}

LineEditor::Outcome LineEditor::apply(LineKey key) {
  if (switches_insert_off(key)) insert_mode_ = false;
  switch (key) {
    case LineKey::enter:
      return Outcome::finished;
    case LineKey::break_key:
      cursor_ = line_.size();
      return Outcome::break_pressed;
    case LineKey::backspace:
      // At the start of a line that is not empty, Backspace takes the byte under the cursor.
      if (cursor_ > 0) {
        line_.erase(--cursor_, 1);
      } else if (!line_.empty()) {
        line_.erase(0, 1);
      }
      break;
    case LineKey::del:
      if (cursor_ < line_.size()) line_.erase(cursor_, 1);
      break;
    case LineKey::left:
      if (cursor_ > 0) --cursor_;
      break;
    case LineKey::right:
      // At the end of the line Right types a blank, which goes through the run like any character.
      if (cursor_ < line_.size()) {
        ++cursor_;
      } else {
        hold(' ');
      }
      break;
    case LineKey::home:
      cursor_ = 0;
      break;
    case LineKey::end:
      cursor_ = line_.size();
      break;
    case LineKey::word_left:
      move_word_left();
      break;
    case LineKey::word_right:
      move_word_right();
      break;
    case LineKey::delete_to_end:
      line_.erase(cursor_);
      break;
    case LineKey::delete_line:
      line_.clear();
      cursor_ = 0;
      break;
    case LineKey::tab:
      if (!put(Text(tab_width - cursor_ % tab_width, ' '))) return Outcome::beep;
      break;
    case LineKey::toggle_insert:
      insert_mode_ = !insert_mode_;
      break;
    case LineKey::beep:
      return Outcome::beep;
    case LineKey::typed:
    case LineKey::ctrl_enter:
    case LineKey::nothing:
    case LineKey::not_delivered:
      break;
  }
  return Outcome::editing;
}

}  // namespace console
