#pragma once
// The host's one clock: every deadline, every wait and the pace of the frames are counted on it. It
// is monotonic, so a change of the wall clock neither stretches a wait nor cuts it short.

#include <chrono>

namespace host {

using Clock = std::chrono::steady_clock;

}  // namespace host
