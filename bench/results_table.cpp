/*
 * Formats single figures as text and joins finished rows into a Markdown table. A Row arrives with
 * its cells already formatted and they go in unescaped, so a '|' or a line break inside one would
 * split the row.
 */
#include "bench/results_table.hpp"

#include <cstdio>

namespace bench {

std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string ratio_of(std::optional<double> ours, std::optional<double> peer) {
  if (!ours || !peer || *peer == 0) return "–";
  // Ours 150 and the peer's 200 give "0.75".
  return fixed(*ours / *peer, 2);
}

std::string table_of(const std::vector<Row>& rows) {
  std::string out = "| Figure | zorbl-edit | Peer | Ratio | Target | Met |\n|---|---|---|---|---|---|\n";
  for (const Row& row : rows) {
    const char* verdict = row.verdict == Verdict::met       ? "met"
                          : row.verdict == Verdict::not_met ? "**not met**"
                                                            : "–";
    out += "| " + row.figure + " | " + row.ours + " | " + row.peer + " | " + row.ratio + " | " + row.target +
           " | " + verdict + " |\n";
  }
  return out;
}

}  // namespace bench
