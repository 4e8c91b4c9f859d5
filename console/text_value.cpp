/*
 * Turns a scan error into a Failure; an empty text is no error and gives 0.
 */
#include "console/text_value.hpp"

#include "console/failure.hpp"
#include "console/number_scan.hpp"

namespace console {

double text_value(const Text& text) {
  const ScanResult result = scan_number(text, Precision::double_);
  if (result.error != 0) throw Failure{result.error};
  return result.value;
}

}  // namespace console
