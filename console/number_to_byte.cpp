#include "console/number_to_byte.hpp"

#include <cmath>

#include "console/error_numbers.hpp"
#include "console/failure.hpp"

namespace console {

std::int16_t round_to_int(float value) {
  if (!std::isfinite(value)) throw Failure{error::overflow};
  // Worked out in double, where every float and its distance to the whole numbers around it are
  // exact, so that the result does not depend on the rounding mode in force.
  const double exact = value;
  double whole = std::floor(exact);
  const double fraction = exact - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole < -32768.0 || whole > 32767.0) throw Failure{error::overflow};
  return static_cast<std::int16_t>(whole);
}

}  // namespace console
