/*
 * Goes through the whole list once, keeping a pointer to the smallest match so far, and copies a
 * string only for the result.
 */
#include "console/other_spelling.hpp"

#include "console/text.hpp"

namespace console {

std::optional<std::string> other_spelling(std::string_view wanted, const std::vector<std::string>& entries) {
  const std::string* chosen = nullptr;
  for (const std::string& entry : entries) {
    if (entry != wanted && equal_ignoring_case(entry, wanted) && (chosen == nullptr || entry < *chosen)) {
      chosen = &entry;
    }
  }
  if (chosen == nullptr) return std::nullopt;
  return *chosen;
}

}  // namespace console
