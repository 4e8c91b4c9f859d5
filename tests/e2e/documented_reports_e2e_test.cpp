// The report examples of the documentation, held against what the real program prints. A report's
// address is made of the editor's source file and the line of the call that failed, so any edit
// of that file above the call moves it: this test is what notices. The manual's example is written
// by hand (put the line this test prints into docs/zorbl-edit.6); the README's is the picture
// docs/fatal-report.svg, drawn again by `make screenshots`.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "tests/support/file_contents.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/started_programs.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using testing_support::TempDir;

struct DocumentedReport {
  const char* document;  // in the source tree
  const char* message;   // the report's message, the start of its line
  // A shell command that runs the program ("$0") on the sample game without a terminal, with the
  // keys it reads from standard input, and makes it fail with that message.
  const char* run;
  const char* remedy;  // how the document is brought up to date
};

void PrintTo(const DocumentedReport& report, std::ostream* out) {
  *out << report.document;
}

// The report line that the program printed on standard output, without its line breaks.
std::string printed_report(const DocumentedReport& report) {
  TempDir game;
  game.write_file("zorbl.cfg", testing_support::sample_config());
  testing_support::ProgramOptions options;
  options.arguments = {"-c", report.run, testing_support::edit_program()};
  options.working_directory = game.path();
  const testing_support::ProgramRun run = testing_support::run_program("/bin/sh", options);
  EXPECT_EQ(run.status, 1) << run.errors;
  const std::string& out = run.output;
  if (out.size() < 4 || !out.starts_with("\r\n") || !out.ends_with("\r\n")) {
    ADD_FAILURE() << "no report line on standard output: " << ::testing::PrintToString(out);
    return {};
  }
  return out.substr(2, out.size() - 4);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class DocumentedReportExample : public ::testing::TestWithParam<DocumentedReport> {};

TEST_P(DocumentedReportExample, IsWhatTheProgramPrints) {
  const DocumentedReport& report = GetParam();
  const std::string printed = printed_report(report);
  ASSERT_TRUE(printed.starts_with(std::string(report.message) + " in module ZORB     at address "))
      << ::testing::PrintToString(printed);

  const std::string document =
      testing_support::file_contents(std::string(ZORBL_SOURCE_DIR) + "/" + report.document);
  // One example only, so that a second one cannot go stale beside it unnoticed.
  EXPECT_EQ(occurrences(document, " at address "), 1u) << report.document;
  EXPECT_NE(document.find(printed), std::string::npos)
      << report.document << " does not show the report the program prints now:\n  " << printed << "\n"
      << report.remedy;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentedReportExample,
    ::testing::Values(
        // The manual's example, under DIAGNOSTICS: 17 hogs written past a file size limit of one
        // block, as the manual says a too low `ulimit -f` gives "Disk full".
        DocumentedReport{"docs/zorbl-edit.6", "Disk full", "ulimit -f 1 && printf '217\\r' | exec \"$0\"",
                         "Write that line into the example under DIAGNOSTICS."},
        // The README's picture: % on the menu.
        DocumentedReport{"docs/fatal-report.svg", "Type mismatch", "printf '%%' | exec \"$0\"",
                         "Draw the pictures again: make screenshots."}),
    [](const auto& info) {
      const std::string document = info.param.document;
      return document.ends_with(".svg") ? std::string("ReadmePicture") : std::string("Manual");
    });

}  // namespace
