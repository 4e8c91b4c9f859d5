#pragma once
// What the page hands over for the keyboard, read back: a key press as the fields of its
// KeyboardEvent, and pasted text as the characters it types. Pure, so that it is tested natively.

#include <string_view>
#include <vector>

#include "console/keystroke.hpp"
#include "host/web/pure/browser_keys.hpp"

namespace host {

// The page writes a key press as key, code and the held modifiers, separated by the unit separator
// (0x1F): "a\x1fKeyA\x1f" plus one letter per modifier held: s Shift, c Ctrl, a Alt, m Meta, g AltGr.
BrowserKeyEvent key_event_of(std::string_view fields);

// The keystrokes that pasted text types: each character as typed (keystroke_of_character; one
// that code page 437 lacks is a keystroke without a form, which beeps at a prompt), a line end (CR LF, LF or
// CR) as Enter, a tab as Tab; other control characters are dropped, so that a paste cannot act as Escape or a
// break.
std::vector<console::Keystroke> keystrokes_of_paste(std::string_view utf8);

}  // namespace host
