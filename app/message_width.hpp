#pragma once
// The width of the command line's messages: an 80-column console or terminal never wraps one of
// their lines, so that no line breaks in the middle of a word.

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// The columns a message line may take: one fewer than the console has, for a line that fills the
// last column moves some consoles' cursor onto the next line at once.
inline constexpr std::size_t message_columns = 79;

// `text` with every line longer than `columns` (counted in characters of UTF-8) broken at its last
// blank that fits, each further part indented by two blanks. A blank outside single quotes is
// taken before one inside, so that a quoted path stays whole where it can; a word longer than the
// line is left whole, for a path broken anywhere could no longer be copied.
std::string fit_to_width(std::string_view text, std::size_t columns = message_columns);

}  // namespace app
