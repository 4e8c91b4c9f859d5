#pragma once
// Medians and spreads of repeated measurements.

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

struct Spread {
  double median = 0;
  double p25 = 0;  // the quartiles: half of the samples lie between them
  double p75 = 0;
  double min = 0;
  double max = 0;
  std::size_t count = 0;
};

// The quantile q (0 to 1) of sorted samples, interpolated between neighbours.
inline double quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double place = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(place));
  const auto above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (place - static_cast<double>(below));
}

inline Spread spread_of(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  Spread s;
  s.count = samples.size();
  if (samples.empty()) return s;
  s.median = quantile(samples, 0.5);
  s.p25 = quantile(samples, 0.25);
  s.p75 = quantile(samples, 0.75);
  s.min = samples.front();
  s.max = samples.back();
  return s;
}

}  // namespace bench
