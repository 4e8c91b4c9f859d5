#pragma once
// The set-up of a run of the real program: a fresh directory holding the sample game file, made the
// program's working directory.

#include <cstdint>
#include <string>

#include "tests/support/pty_session.hpp"
#include "tests/support/temp_dir.hpp"

namespace testing_support {

struct GameDirectory {
  TempDir directory;
  GameDirectory() { directory.write_file("zorbl.cfg", sample_config()); }

  // A run in the directory, on the pseudo-terminal.
  PtyOptions options() const {
    PtyOptions options;
    options.working_directory = directory.path();
    return options;
  }
  // The same with standard input from a file of the directory that holds `keys`.
  PtyOptions options_with_input_file(const std::string& keys) const {
    directory.write_file("keys", keys);
    PtyOptions options = this->options();
    options.input = Stream::file;
    options.input_file = directory / "keys";
    return options;
  }

  // The byte of the game file at a setting's position (counted from 1, as editor::field does).
  std::uint8_t setting_byte(std::int32_t position) const {
    return static_cast<std::uint8_t>(
        directory.read_file("zorbl.cfg").at(static_cast<std::size_t>(position - 1)));
  }
};

}  // namespace testing_support
