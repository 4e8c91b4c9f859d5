#pragma once
// Google Benchmark run inside zorbl-bench: its results kept for the table, its own output kept quiet.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class QuietReporter final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      for (const auto& [name, counter] : run.counters)
        counters[run.run_name.function_name + "/" + name] = counter;
    }
  }
  // The time per iteration of each repetition, in the benchmark's unit, by benchmark name.
  std::map<std::string, std::vector<double>> times;
  // The last value of each counter, by "benchmark/counter".
  std::map<std::string, double> counters;
};

// Runs the benchmarks registered so far, then forgets them.
inline QuietReporter run_registered_benchmarks() {
  static const bool initialised = [] {
    int argc = 1;
    char name[] = "zorbl-bench";
    char* argv[] = {name, nullptr};
    benchmark::Initialize(&argc, argv);
    return true;
  }();
  (void)initialised;
  QuietReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::ClearRegisteredBenchmarks();
  return reporter;
}

}  // namespace bench
