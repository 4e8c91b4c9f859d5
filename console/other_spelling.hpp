#pragma once
// Which entry of a directory stands for a file name that is missing as spelled: the rule every host
// follows (console/file_host.hpp, open_existing), so that the desktop and the web page open the
// same file of a folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Of the `entries` other than `wanted` itself, those whose names match it without regard to the
// case of the letters A to Z (equal_ignoring_case, as the PC's file names are compared), the first
// in byte order: capitals before small letters, so that the choice never depends on the order in
// which the directory lists them. std::nullopt where none matches. The host looks for the name as
// spelled first; this is only for when it is missing.
std::optional<std::string> other_spelling(std::string_view wanted, const std::vector<std::string>& entries);

}  // namespace console
