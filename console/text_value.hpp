#pragma once
// The value of a text, as the editor reads a key it was given: the number at the start of the text,
// in double precision.

#include "console/text.hpp"

namespace console {

// The double-precision value of the number at the start of the text; throws Failure where the
// number scan fails.
double text_value(const Text& text);

}  // namespace console
