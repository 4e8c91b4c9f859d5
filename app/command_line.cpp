#include "app/command_line.hpp"

#include <string_view>

#include "app/in_quotes.hpp"
#include "editor/setting_values.hpp"

namespace app {

namespace {

using Parsed = std::variant<Command, UsageError>;

std::string setting_names() {
  std::string names;
  const auto settings = editor::all_settings();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (i > 0) names += i + 1 == settings.size() ? " or " : ", ";
    names += settings[i].name;
  }
  return names;
}

// One NAME=VALUE as --set takes it.
std::variant<Assignment, UsageError> assignment_of(std::string_view argument) {
  // One carriage return at the very end is the end of the line it came from: --show's lines read
  // back where they end in CR LF (a Windows program's output, `--set $(zorbl-edit --show)`).
  if (argument.ends_with('\r')) argument.remove_suffix(1);
  const auto equals = argument.find('=');
  if (equals == std::string_view::npos) {
    return UsageError{"--set takes NAME=VALUE, not " + in_quotes(argument)};
  }
  const std::string_view name = argument.substr(0, equals);
  const editor::Setting* setting = editor::setting_named(name);
  if (setting == nullptr) {
    return UsageError{"unknown setting " + in_quotes(name) + " (the settings are " + setting_names() + ")"};
  }
  // An empty value is taken for a slip (a script's empty variable) rather than for the prompt's
  // empty line, which stands for 0: nothing is written on a guess.
  if (equals + 1 == argument.size()) return UsageError{"--set " + in_quotes(argument) + " has no value"};
  return Assignment{setting, std::string(argument.substr(equals + 1))};
}

// The parse in progress: the command so far, and what the next argument may be.
class Parser {
 public:
  Parser(std::span<const std::string> arguments, CommandLineConventions conventions)
      : arguments_(arguments), conventions_(conventions) {}

  Parsed parse() {
    while (next_ < arguments_.size()) {
      const std::string_view argument = arguments_[next_++];
      std::optional<Parsed> decided;
      if (options_ended_) {
        decided = operand(argument);
      } else if (conventions_ == CommandLineConventions::windows && (argument == "/?" || argument == "-?")) {
        // What every Windows program answers with its help.
        decided = Command{Command::Action::help, {}, {}};
      } else if (argument == "--") {
        options_ended_ = true;
      } else if (argument.starts_with("--")) {
        decided = long_option(argument);
      } else if (argument.size() > 1 && argument[0] == '-') {
        decided = short_option(argument);
      } else if (command_.action == Command::Action::set && argument.find('=') != std::string_view::npos) {
        // Behind --set, every NAME=VALUE is one more setting.
        decided = add_assignment(argument);
      } else {
        decided = operand(argument);
      }
      if (decided) return *decided;
    }
    return command_;
  }

 private:
  // Each returns what decides the parse (help, version or a fault), or nothing to go on.
  std::optional<Parsed> long_option(std::string_view argument) {
    const auto equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const bool has_value = equals != std::string_view::npos;
    auto no_value = [&]() -> std::optional<Parsed> {
      if (has_value) return UsageError{"option " + in_quotes(name) + " takes no value"};
      return std::nullopt;
    };
    if (name == "--help" || name == "--version") {
      if (auto fault = no_value()) return fault;
      return Command{name == "--help" ? Command::Action::help : Command::Action::version, {}, {}};
    }
    if (name == "--show") {
      if (auto fault = no_value()) return fault;
      return choose(Command::Action::show);
    }
    if (name == "--set") {
      if (auto fault = choose(Command::Action::set)) return fault;
      if (has_value) return add_assignment(argument.substr(equals + 1));
      if (next_ == arguments_.size()) return UsageError{"--set needs NAME=VALUE behind it"};
      return add_assignment(arguments_[next_++]);
    }
    return UsageError{"unknown option " + in_quotes(name)};
  }

  std::optional<Parsed> short_option(std::string_view argument) {
    if (argument == "-h") return Command{Command::Action::help, {}, {}};
    return UsageError{"unknown option " + in_quotes(argument)};
  }

  std::optional<Parsed> operand(std::string_view argument) {
    if (command_.directory) {
      return UsageError{"a second directory " + in_quotes(argument) + " (the first is " +
                        in_quotes(*command_.directory) + ")"};
    }
    command_.directory = std::string(argument);
    return std::nullopt;
  }

  std::optional<Parsed> choose(Command::Action action) {
    if (command_.action != Command::Action::edit && command_.action != action) {
      return UsageError{"--show and --set cannot be used together"};
    }
    command_.action = action;
    return std::nullopt;
  }

  std::optional<Parsed> add_assignment(std::string_view argument) {
    auto assignment = assignment_of(argument);
    if (auto* fault = std::get_if<UsageError>(&assignment)) return *fault;
    command_.assignments.push_back(std::get<Assignment>(std::move(assignment)));
    return std::nullopt;
  }

  std::span<const std::string> arguments_;
  CommandLineConventions conventions_;
  std::size_t next_ = 0;
  bool options_ended_ = false;
  Command command_;
};

}  // namespace

std::variant<Command, UsageError> parse_command_line(std::span<const std::string> arguments,
                                                     CommandLineConventions conventions) {
  return Parser(arguments, conventions).parse();
}

std::string usage_text(CommandLineConventions conventions) {
  const bool windows = conventions == CommandLineConventions::windows;
  std::string text =
      "Usage: zorbl-edit [DIRECTORY]\n"
      "       zorbl-edit --show [DIRECTORY]\n"
      "       zorbl-edit --set NAME=VALUE [NAME=VALUE...] [DIRECTORY]\n"
      "       zorbl-edit --help | --version\n"
      "Edit the settings of a Zorbletronix game in the zorbl.cfg of DIRECTORY (the\n"
      "current directory by default); the path of the game's zorbl.cfg names its\n"
      "directory too. Without --show or --set the editor's screen starts; it needs a\n"
      "terminal of 80x25 that can place the cursor.\n"
      "\n"
      "  --show            print the settings as stored, one NAME=VALUE a line, as\n"
      "                    --set takes them\n"
      "  --set NAME=VALUE  write settings without the screen; every value is checked\n"
      "                    before any is written. NAME and VALUE are:\n";
  for (const editor::Setting& setting : editor::all_settings()) {
    std::string line = "                      " + std::string(setting.name);
    line.resize(30, ' ');
    text += line + editor::accepted_values(setting) + "\n";
  }
  text += "  --                end of the options: what follows is the directory\n";
  text += windows ? "  -h, --help, /?    print this help and end\n"
                  : "  -h, --help        print this help and end\n";
  text +=
      "      --version     print the version and end\n"
      "\n"
      "Exit status: 0 done, 1 a refused value or a failure, 2 a fault in the command\n"
      "line.\n";
  // The Windows zip holds the manual as text beside the program; elsewhere it is a manual page.
  text += windows ? "See README.txt and zorbl-edit-manual.txt beside zorbl-edit.exe for the rest.\n"
                  : "See zorbl-edit(6) for the rest.\n";
  return text;
}

}  // namespace app
