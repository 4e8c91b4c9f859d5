/*
 * Runs a program on the memory host and builds the outcome a test expects of it, so that both
 * compare as RunOutcome values. The expected report grows from the hexadecimal address through the
 * report text to the line with its breaks.
 */
#include "tests/support/report_line.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/memory_host.hpp"

namespace testing_support {

std::string hex4(unsigned value) {
  char digits[5];
  // The mask keeps four digits and the terminating zero within the buffer: 0x1002A gives "002A".
  std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFF);
  return digits;
}

std::string report_text(const std::string& message, console::CallSite site) {
  return message + " in module ZORB     at address " + hex4(site.module) + ":" + hex4(site.line);
}

std::string report_line(const std::string& message, console::CallSite site) {
  return "\r\n" + report_text(message, site) + "\r\n";
}

std::string outcome_text(const RunOutcome& outcome) {
  return outcome.output + "exit " + std::to_string(outcome.exit_status);
}

// PrintToString quotes and escapes the text, so the report's line breaks show as \r\n in a
// failure.
void PrintTo(const RunOutcome& outcome, std::ostream* out) {
  *out << ::testing::PrintToString(outcome_text(outcome));
}

RunOutcome run_on_memory_host(const std::function<void(console::Console&)>& program) {
  MemoryRun memory;
  console::Console con(memory.ports());
  const int status = con.run(program);
  return {memory.out.text, status};
}

RunOutcome ended_normally() {
  return {"", console::exit_status::normal};
}

RunOutcome failed_with(const std::string& message, console::CallSite site) {
  return {report_line(message, site), console::exit_status::fatal_report};
}

}  // namespace testing_support
