#include "app/game_directory.hpp"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/in_quotes.hpp"
#include "console/text.hpp"
#include "editor/config_file.hpp"
#include "host/process_services.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

// A path's part as its bytes: UTF-8 on Windows, the file system's own bytes elsewhere; never a
// conversion that may throw.
std::string bytes_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool names_game_file(std::string_view name) {
  return console::equal_ignoring_case(name, editor::config_file_name);
}

// Whether another entry of `folder` than `name` spells the game file's name.
bool another_spelling_beside(const fs::path& folder, std::string_view name) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string other = bytes_of(entry->path().filename());
    if (other != name && names_game_file(other)) return true;
  }
  return false;
}

// "/show", "/h": a slash and a word, as other Windows programs spell their options.
bool is_slash_word(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '/') return false;
  return std::all_of(argument.begin() + 1, argument.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

GameDirectory game_directory_of(const std::string& argument, CommandLineConventions conventions) {
  const bool windows = conventions == CommandLineConventions::windows;
  const fs::path path = host::path_of_argument(argument);
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (windows && is_slash_word(argument) && !fs::is_directory(status)) {
    return {argument,
            "unknown option " + in_quotes(argument) + ", nor a folder; try 'zorbl-edit /?' or --help", true};
  }
  if (!fs::is_regular_file(status)) return {argument, ""};
  const std::string name = bytes_of(path.filename());
  if (!names_game_file(name)) {
    if (!windows) return {argument, ""};
    return {argument, in_quotes(argument) + " is not a folder, nor the game's " + editor::config_file_name};
  }

  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (name != editor::config_file_name && another_spelling_beside(folder, name)) {
    return {argument, "the editor would not use " + in_quotes(argument) +
                          " in its directory, which holds another " + editor::config_file_name +
                          " in other letter case; name the directory"};
  }
  return {bytes_of(folder), ""};
}

}  // namespace app
