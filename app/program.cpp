#include "app/program.hpp"

#include <cstdio>
#include <optional>
#include <variant>

#include "app/command_line.hpp"
#include "app/game_directory.hpp"
#include "app/in_quotes.hpp"
#include "app/message_width.hpp"
#include "app/setting_commands.hpp"
#include "console/console.hpp"
#include "console/error_numbers.hpp"
#include "console/message_table.hpp"
#include "editor/main_menu.hpp"
#include "host/process_services.hpp"
#include "host/run_session.hpp"

#ifndef ZORBL_VERSION
#error "ZORBL_VERSION is set by the build"
#endif

namespace app {

namespace {

constexpr int status_failure = 1;
constexpr int status_usage = 2;

void write_error(const std::string& text) {
  host::write_standard_error(fit_to_width(text));
}

// Writes what a command printed; a failed write is a failure, so that `--show > /dev/full` does
// not look like a success, and nor does `--show >&-`, whose bytes the null device took in place of
// the closed output. A pipe that nobody reads ends the program quietly by SIGPIPE, as it ends other
// command-line tools, unless the program was started with SIGPIPE ignored: then it is a write error.
int finish(const CommandOutcome& outcome) {
  if (!outcome.output.empty()) {
    const bool written =
        !host::standard_output_was_closed() &&
        std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout) == outcome.output.size();
    if (std::fflush(stdout) != 0 || !written) {
      write_error(outcome.errors + "zorbl-edit: standard output: write error\n");
      return status_failure;
    }
  }
  write_error(outcome.errors);
  return outcome.status;
}

// Makes the game's directory that `argument` names the current one, where the game file is looked
// for, and gives it for the messages that name the file; a refusal is told before anything is drawn,
// and `status` says which.
std::optional<std::string> enter(const std::string& argument, int& status) {
  status = status_failure;
  const GameDirectory game = game_directory_of(argument);
  if (!game.fault.empty()) {
    write_error("zorbl-edit: " + game.fault + "\n");
    if (game.usage) status = status_usage;
    return std::nullopt;
  }
  const auto refusal = host::enter_directory(game.directory);
  if (!refusal) return game.directory;
  // A device is what the editor's own report calls it.
  const std::string reason = refusal->device
                                 ? std::string(console::message_text(console::message_code(
                                       console::message_class::error, console::error::device_unavailable)))
                                 : refusal->reason;
  write_error("zorbl-edit: cannot enter the directory " + in_quotes(game.directory) + ": " + reason + "\n");
  return std::nullopt;
}

// An end before the screen, with its message written: where the console window closes with the
// program (a double-click in Explorer), the message waits for a key.
int end_before_screen(int status) {
  if (status != 0) host::hold_window_for_message();
  return status;
}

int run_editor() {
  if (!host::console_can_show_screen()) {
    write_error(
        "zorbl-edit: the editor needs a terminal that can show its screen, and this one cannot place "
        "the cursor; --show and --set work without one\n");
    return end_before_screen(status_failure);
  }
  return host::run_session([](console::Console& con) { editor::run_main_menu(con); });
}

}  // namespace

int run_program(std::span<const std::string> arguments) {
  const auto parsed = parse_command_line(arguments);
  if (const auto* fault = std::get_if<UsageError>(&parsed)) {
    write_error("zorbl-edit: " + fault->message + "; try 'zorbl-edit --help'\n");
    return end_before_screen(status_usage);
  }
  const Command& command = std::get<Command>(parsed);
  switch (command.action) {
    case Command::Action::help:
      return finish({0, usage_text(), ""});
    case Command::Action::version:
      return finish({0, "zorbl-edit " ZORBL_VERSION "\n", ""});
    default:
      break;
  }
  NamedDirectory directory;
  if (command.directory) {
    int refused = status_failure;
    directory = enter(*command.directory, refused);
    if (!directory) return end_before_screen(refused);
  }
  switch (command.action) {
    case Command::Action::show:
      return end_before_screen(finish(show_settings(directory)));
    case Command::Action::set:
      return end_before_screen(finish(set_settings(command.assignments, directory)));
    default:
      return run_editor();
  }
}

}  // namespace app
