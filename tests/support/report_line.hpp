#pragma once
// A whole run on the memory host with the real file services, and what it leaves on a redirected
// standard output: nothing after the normal end, the fatal report's line after a failure.
//
//   EXPECT_EQ(run_on_memory_host([](console::Console& c) { c.open_binary("", 1, site); }),
//             failed_with("Bad file name or number", site));

#include <functional>
#include <ostream>
#include <string>

#include "console/call_site.hpp"
#include "console/console.hpp"

namespace testing_support {

// Four upper-case hexadecimal digits, as the report writes the parts of an address.
std::string hex4(unsigned value);

// The report for `message` at `site` as the screen shows it: "<message> in module ZORB     at
// address MMMM:LLLL".
std::string report_text(const std::string& message, console::CallSite site);
// The same as it reaches a redirected standard output, between line breaks.
std::string report_line(const std::string& message, console::CallSite site);

// What a run left on standard output, and its exit status.
struct RunOutcome {
  std::string output;
  int exit_status = 0;
  friend bool operator==(const RunOutcome&, const RunOutcome&) = default;
};
// The output followed by "exit <status>": one text, to compare or to carry out of a child process.
std::string outcome_text(const RunOutcome& outcome);
void PrintTo(const RunOutcome& outcome, std::ostream* out);

// Runs `program` whole on the memory host with the real files of the current directory.
RunOutcome run_on_memory_host(const std::function<void(console::Console&)>& program);
RunOutcome ended_normally();
RunOutcome failed_with(const std::string& message, console::CallSite site);

}  // namespace testing_support
