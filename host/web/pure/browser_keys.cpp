#include "host/web/pure/browser_keys.hpp"

#include <cstdint>

#include "host/pc/pc_keyboard.hpp"
#include "host/terminal/utf8.hpp"

namespace host {

namespace {

using console::Keystroke;

// A key named by KeyboardEvent.key, and the code under which host/pc/pc_keyboard knows it. The keypad's
// keys with Num Lock off are named as the grey keys are, and give what the grey keys give.
struct NamedKey {
  std::string_view name;
  std::uint32_t key_code;
};
constexpr NamedKey named_keys[] = {
    {"ArrowLeft", key_code::keypad_left},
    {"ArrowRight", key_code::keypad_right},
    {"ArrowUp", key_code::keypad_up},
    {"ArrowDown", key_code::keypad_down},
    {"PageUp", key_code::keypad_page_up},
    {"PageDown", key_code::keypad_page_down},
    {"Home", key_code::keypad_home},
    {"End", key_code::keypad_end},
    {"Insert", key_code::keypad_insert},
    {"Delete", key_code::keypad_delete},
    {"Clear", key_code::keypad_begin},  // the keypad's 5 with Num Lock off
    {"Escape", 27},
    {"Backspace", 8},
    {"Tab", 9},
    {"Enter", 13},
    {"PrintScreen", key_code::print_screen},
    {"Pause", key_code::pause},
    {"ScrollLock", key_code::scroll_lock},
};

// The keypad's keys by their place, where KeyboardEvent.key gives a character (Num Lock on) or
// "Enter": the keypad's own codes keep them apart from the main block's.
constexpr NamedKey keypad_places[] = {
    {"Numpad0", key_code::keypad_zero},
    {"Numpad1", key_code::keypad_zero + 1},
    {"Numpad2", key_code::keypad_zero + 2},
    {"Numpad3", key_code::keypad_zero + 3},
    {"Numpad4", key_code::keypad_zero + 4},
    {"Numpad5", key_code::keypad_zero + 5},
    {"Numpad6", key_code::keypad_zero + 6},
    {"Numpad7", key_code::keypad_zero + 7},
    {"Numpad8", key_code::keypad_zero + 8},
    {"Numpad9", key_code::keypad_zero + 9},
    {"NumpadDecimal", key_code::keypad_decimal},
    {"NumpadDivide", key_code::keypad_divide},
    {"NumpadMultiply", key_code::keypad_multiply},
    {"NumpadSubtract", key_code::keypad_subtract},
    {"NumpadAdd", key_code::keypad_add},
    {"NumpadEnter", key_code::keypad_enter},
    {"NumpadComma", key_code::keypad_separator},
};

// The US-layout character of each key of the main block, by its place: the PC's Ctrl and Alt
// keystrokes belong to the key's place, whatever the layout prints on it.
struct PlacedKey {
  std::string_view code;
  char us_character;
};
constexpr PlacedKey main_block[] = {
    {"Backquote", '`'},    {"Digit1", '1'},         {"Digit2", '2'}, {"Digit3", '3'},
    {"Digit4", '4'},       {"Digit5", '5'},         {"Digit6", '6'}, {"Digit7", '7'},
    {"Digit8", '8'},       {"Digit9", '9'},         {"Digit0", '0'}, {"Minus", '-'},
    {"Equal", '='},        {"KeyQ", 'q'},           {"KeyW", 'w'},   {"KeyE", 'e'},
    {"KeyR", 'r'},         {"KeyT", 't'},           {"KeyY", 'y'},   {"KeyU", 'u'},
    {"KeyI", 'i'},         {"KeyO", 'o'},           {"KeyP", 'p'},   {"BracketLeft", '['},
    {"BracketRight", ']'}, {"Backslash", '\\'},     {"KeyA", 'a'},   {"KeyS", 's'},
    {"KeyD", 'd'},         {"KeyF", 'f'},           {"KeyG", 'g'},   {"KeyH", 'h'},
    {"KeyJ", 'j'},         {"KeyK", 'k'},           {"KeyL", 'l'},   {"Semicolon", ';'},
    {"Quote", '\''},       {"IntlBackslash", '\\'}, {"KeyZ", 'z'},   {"KeyX", 'x'},
    {"KeyC", 'c'},         {"KeyV", 'v'},           {"KeyB", 'b'},   {"KeyN", 'n'},
    {"KeyM", 'm'},         {"Comma", ','},          {"Period", '.'}, {"Slash", '/'},
    {"Space", ' '},
};

// Keys that queue nothing by themselves: the modifiers and locks, a dead key, an input method at
// work, and a key the browser could not name.
constexpr std::string_view silent_keys[] = {
    "Shift",  "Control",  "Alt",     "AltGraph", "Meta",    "OS",      "Super",        "Hyper", "Fn",
    "FnLock", "CapsLock", "NumLock", "Dead",     "Process", "Compose", "Unidentified", "",
};

template <typename Table, typename Field>
auto find_in(const Table& table, std::string_view name, Field field) -> decltype(&table[0]) {
  for (const auto& entry : table) {
    if (entry.*field == name) return &entry;
  }
  return nullptr;
}

unsigned modifiers_of(const BrowserKeyEvent& event) {
  unsigned modifiers = 0;
  if (event.shift) modifiers |= modifier::shift;
  if (event.ctrl) modifiers |= modifier::ctrl;
  if (event.alt) modifiers |= modifier::alt;
  return modifiers;
}

// F1 to F12 from "F1" ... "F12"; 0 for any other name.
int function_key_number(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  int number = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return (number >= 1 && number <= 12) ? number : 0;
}

// The one character that `key` holds, or nothing when it holds a name or several characters.
std::optional<char32_t> single_character(std::string_view key) {
  if (key.empty()) return std::nullopt;
  const Utf8Character first = read_utf8(key);
  if (first.kind != Utf8Character::Kind::complete || first.length != key.size()) return std::nullopt;
  return first.code_point;
}

}  // namespace

std::optional<console::Keystroke> pc_keystroke(const BrowserKeyEvent& event) {
  for (std::string_view silent : silent_keys) {
    if (event.key == silent) return std::nullopt;
  }
  // The PC keyboard has no Meta: no combination with it is a PC key.
  if (event.meta) return Keystroke::not_delivered();
  // Ctrl with Pause or Scroll Lock is Break; browsers on Windows name that key "Cancel".
  if (event.key == "Cancel") return Keystroke::ctrl_break();

  // AltGr is a shift of the layout, not a PC modifier: its Ctrl and Alt are the system's addition.
  BrowserKeyEvent plain = event;
  if (event.alt_graph) plain.ctrl = plain.alt = false;
  const unsigned modifiers = modifiers_of(plain);

  if (const int number = function_key_number(event.key)) return pc_key::function(number).with(modifiers);
  // The keypad with Num Lock on (a digit or an operator) and its Enter, by place; with Num Lock off
  // its keys come named as the grey keys are, below.
  const std::optional<char32_t> character = single_character(event.key);
  if (character || event.key == "Enter") {
    if (const NamedKey* place = find_in(keypad_places, event.code, &NamedKey::name)) {
      return keystroke_of_key_code(place->key_code, modifiers);
    }
  }
  if (const NamedKey* named = find_in(named_keys, event.key, &NamedKey::name)) {
    return keystroke_of_key_code(named->key_code, modifiers);
  }

  const bool ctrl_or_alt = plain.ctrl || plain.alt;
  // Ctrl and Alt combinations of the main block by the key's place; on an unknown place, by the
  // character the layout gives (a key of a layout the US one has no place for).
  if (ctrl_or_alt) {
    if (const PlacedKey* placed = find_in(main_block, event.code, &PlacedKey::code)) {
      return keystroke_of_key_code(static_cast<unsigned char>(placed->us_character), modifiers);
    }
    if (character) return keystroke_of_key_code(*character, modifiers);
    return Keystroke::not_delivered();
  }
  if (character) return keystroke_of_character(*character);
  // A named key the PC has not (F13, the media keys, the context menu key).
  return Keystroke::not_delivered();
}

}  // namespace host
