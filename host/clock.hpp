#pragma once
// The host's one clock: every deadline, every wait and the pace of the frames are counted on it. It
// is monotonic, so a change of the wall clock neither stretches a wait nor cuts it short.

#include <algorithm>
#include <chrono>

namespace host {

using Clock = std::chrono::steady_clock;

// The time left until `deadline` in whole milliseconds, as the system's waits count it: rounded up,
// so that a wait of that length does not end before the deadline; zero once it has passed.
inline std::chrono::milliseconds milliseconds_until(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return std::max(left, std::chrono::milliseconds{0});
}

}  // namespace host
