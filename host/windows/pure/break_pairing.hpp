#pragma once
// Ctrl-Break reaches a console program two ways: as the console's break signal (its control
// handler), and on some consoles also as a key event of VK_CANCEL in the input. One press must be
// one Ctrl-Break, wherever it comes from, so a report from one way that follows one from the other
// way within a moment is the same press. Pure: the times are given.

#include <chrono>
#include <optional>

#include "host/clock.hpp"

namespace host {

class BreakPairing {
 public:
  enum class Way : unsigned char { signal, key_event };
  // How close the two reports of one press come: the console sends both at once.
  static constexpr std::chrono::milliseconds same_press{300};

  // Whether this report is a new press (true), or the other way's report of the press just taken.
  bool take(Way way, Clock::time_point now) {
    if (last_ && last_->way != way && now - last_->when < same_press) {
      last_.reset();
      return false;
    }
    last_ = Report{way, now};
    return true;
  }

 private:
  struct Report {
    Way way;
    Clock::time_point when;
  };
  std::optional<Report> last_;
};

}  // namespace host
