#include "tools/screenshots/recorded_program.hpp"

#include <signal.h>

#include <stdexcept>

namespace screenshots {

namespace {

testing_support::PtyOptions options_of(const std::filesystem::path& program,
                                       const std::filesystem::path& directory,
                                       const std::map<std::string, std::string>& environment, int rows,
                                       int columns) {
  testing_support::PtyOptions options;
  options.program = program.string();
  options.working_directory = directory;
  options.environment = environment;
  options.rows = rows;
  options.columns = columns;
  // A terminal window's program: it leads its own session, and a stop for a picture is a SIGSTOP.
  options.job_control = false;
  return options;
}

}  // namespace

RecordedProgram::RecordedProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
                                 const std::map<std::string, std::string>& environment, int rows, int columns)
    : program_(options_of(program, directory, environment, rows, columns)) {}

RecordedProgram::~RecordedProgram() {
  if (program_.ended()) return;
  program_.send_signal(SIGCONT);
  program_.send_signal(SIGTERM);
  // The program gives its terminal back on SIGTERM; one that does not end is killed by the runner.
  program_.wait_exit(Duration{2000});
}

void RecordedProgram::wait_until(const std::function<bool(const VtermScreen&)>& holds, std::string_view what,
                                 Duration timeout) {
  if (!program_.wait_until(holds, what, timeout)) {
    throw std::runtime_error("the screen never showed " + std::string(what) + "; it shows:\n" +
                             program_.screen().screen_text());
  }
}

void RecordedProgram::pause() {
  program_.send_signal(SIGSTOP);
  if (program_.wait_stopped()) program_.take_all_written();
}

void RecordedProgram::resume() {
  program_.send_signal(SIGCONT);
}

}  // namespace screenshots
