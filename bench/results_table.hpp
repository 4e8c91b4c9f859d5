#pragma once
// The one table the benchmarks print: a row per figure, ours beside the peer's, their ratio, the
// target and whether it is met.

#include <optional>
#include <string>
#include <vector>

namespace bench {

enum class Verdict { met, not_met, none };

struct Row {
  std::string figure;
  std::string ours;
  std::string peer;
  std::string ratio;  // ours / peer
  std::string target;
  Verdict verdict = Verdict::none;
};

// A number with a fixed count of decimals.
std::string fixed(double value, int decimals);
// ours / peer as a ratio, or "–" when either is missing or the peer's is 0.
std::string ratio_of(std::optional<double> ours, std::optional<double> peer);

// The rows as a Markdown table.
std::string table_of(const std::vector<Row>& rows);

}  // namespace bench
