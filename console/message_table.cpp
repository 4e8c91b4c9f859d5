/*
 * Turns a message code into its text by searching one constant table from the top, with a fixed
 * fallback text for a code that has no entry.
 */
#include "console/message_table.hpp"

#include <array>
#include <utility>

namespace console {

namespace {

struct Entry {
  MessageCode code;
  // Views a string literal, so the view that message_text returns stays valid for the whole run.
  std::string_view text;
};

// The class fills the high byte: e(6) is 16 * 256 + 6 = 4102, the code prompt_number builds for an
// overflow.
constexpr MessageCode e(std::uint8_t number) {
  return message_code(message_class::error, number);
}
constexpr MessageCode r(std::uint8_t number) {
  return message_code(message_class::runtime_text, number);
}
constexpr MessageCode s(std::uint8_t number) {
  return message_code(message_class::startup, number);
}

// Numbers are unique only within a class: e(7) and r(7) are different messages. The texts hold no
// line end; the caller adds it.
constexpr std::array entries{
    Entry{e(5), "Illegal function call"},
    Entry{e(6), "Overflow"},
    Entry{e(7), "Out of memory"},
    Entry{e(11), "Division by zero"},
    Entry{e(13), "Type mismatch"},
    Entry{e(14), "Out of string space"},
    Entry{e(16), "String formula too complex"},
    Entry{e(25), "Device fault"},
    Entry{e(52), "Bad file name or number"},
    Entry{e(53), "File not found"},
    Entry{e(55), "File already open"},
    Entry{e(57), "Device I/O error"},
    Entry{e(61), "Disk full"},
    Entry{e(62), "Input past end of file"},
    Entry{e(63), "Bad record number"},
    Entry{e(64), "Bad file name"},
    Entry{e(67), "Too many files"},
    Entry{e(68), "Device unavailable"},
    Entry{e(70), "Permission denied"},
    Entry{e(71), "Disk not ready"},
    Entry{e(72), "Disk-media error"},
    Entry{e(75), "Path/File access error"},
    Entry{e(76), "Path not found"},
    Entry{e(255), "Unprintable error"},
    Entry{r(0), "Redo from start"},
    Entry{r(7), "Hit any key to return to system"},
    Entry{r(8), " in "},
    Entry{r(11), "module "},
    Entry{r(12), " at address "},
    Entry{r(13), "*Break*"},
    Entry{s(0), "Requires DOS 2.10 or later"},
    Entry{s(1), "Error during runtime initialization"},
    Entry{s(2), "Out of memory"},
    Entry{s(3), "DOS memory-arena error"},
    Entry{s(4), "Far heap corrupt"},
};

}  // namespace

std::string_view message_text(MessageCode code) {
  for (const Entry& entry : entries) {
    if (entry.code == code) return entry.text;
  }
  // Stops after one more call because e(255) has an entry; without it an unknown code would
  // recurse endlessly.
  return message_text(e(255));
}

}  // namespace console
