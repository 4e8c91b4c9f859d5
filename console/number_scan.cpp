#include "console/number_scan.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "console/error_numbers.hpp"
#include "console/nearest_double.hpp"
#include "console/text.hpp"

namespace console {
namespace {

// The scan looks at no more than this many characters of one form of the number.
constexpr std::size_t look_limit = 255;
// Only this many significant digits make up a decimal value; 10^18 fits in 64 bits.
constexpr int kept_digit_limit = 18;
constexpr int exponent_limit = 32767;
constexpr int no_character = -1;

// The characters of one form of the number, as far as the scan may look, with the place just
// behind the last character taken.
class Reader {
 public:
  // Looks from `from` on; `taken_end` is where the characters taken before it end.
  Reader(std::string_view text, std::size_t from, std::size_t taken_end)
      : text_(text.substr(0, from + std::min(look_limit, text.size() - from))),
        position_(from),
        taken_end_(taken_end) {}

  // The character at the reading place in upper case, or no_character.
  int peek() const {
    if (position_ >= text_.size()) return no_character;
    const int c = static_cast<unsigned char>(text_[position_]);
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
  }
  // The decimal form skips blanks and carriage returns before every character it reads.
  int peek_decimal() {
    while (position_ < text_.size() && skipped_inside_decimal(text_[position_])) ++position_;
    return peek();
  }
  void take() { taken_end_ = ++position_; }
  std::size_t taken_end() const { return taken_end_; }

 private:
  // Only here is a carriage return passed over like a blank (is_blank says why): "1\r2" reads 12,
  // "\r5" reads 5.
  static bool skipped_inside_decimal(char c) { return is_blank(c) || c == '\r'; }

  std::string_view text_;
  std::size_t position_;
  std::size_t taken_end_;
};

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
bool is_suffix(int c) {
  return c == '!' || c == '#' || c == '%' || c == '&';
}

constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The significant digits of a decimal mantissa as written, before rounding.
struct DecimalDigits {
  int count = 0;               // kept significant digits
  int scale = 0;               // the value is mantissa × 10^scale
  std::uint64_t mantissa = 0;  // the kept digits
};

struct Magnitude {
  double value = 0.0;
  bool overflow = false;
};

// The nearest double to mantissa × 10^(scale + exponent), ties to even.
Magnitude round_decimal(const DecimalDigits& digits, int exponent) {
  if (digits.count == 0) return {};
  const int power = digits.scale + exponent;
  // The value lies in [10^(order - 1), 10^order).
  const int order = power + digits.count;
  if (order - 1 > std::numeric_limits<double>::max_exponent10) return {0.0, true};
  // Below 10^-324 the value is less than half the smallest denormal and rounds to zero.
  if (order < -324) return {};

  // Both factors exact and one rounding: the product or quotient is the correctly rounded value.
  if (digits.mantissa <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
    const auto m = static_cast<double>(digits.mantissa);
    return {power >= 0 ? m * exact_powers_of_ten[power] : m / exact_powers_of_ten[-power], false};
  }

  const std::optional<double> nearest = nearest_double(digits.mantissa, power);
  if (!nearest) return {0.0, true};
  return {*nearest, false};
}

ScanResult scan_decimal(Reader& reader) {
  ScanResult result;
  bool negative = false;
  int c = reader.peek_decimal();
  if (c == '+' || c == '-') {
    negative = c == '-';
    reader.take();
    c = reader.peek_decimal();
  }

  DecimalDigits digits;
  bool any_digit = false;
  bool point = false;
  for (;; c = reader.peek_decimal()) {
    if (c == '.' && !point) {
      point = true;
    } else if (is_digit(c)) {
      any_digit = true;
      if (digits.count == 0 && c == '0') {
        if (point) --digits.scale;  // a leading zero behind the point only moves the point
      } else if (digits.count < kept_digit_limit) {
        ++digits.count;
        digits.mantissa = digits.mantissa * 10 + static_cast<unsigned>(c - '0');
        if (point) --digits.scale;
      } else if (!point) {
        ++digits.scale;  // dropped, but still counts for the size of the number
      }
    } else {
      break;
    }
    reader.take();
  }

  bool exponent_letter = false;
  int exponent = 0;
  if (c == 'E' || c == 'D') {
    exponent_letter = true;
    reader.take();
    bool exponent_negative = false;
    c = reader.peek_decimal();
    if (c == '+' || c == '-') {
      exponent_negative = c == '-';
      reader.take();
      c = reader.peek_decimal();
    }
    for (; is_digit(c); c = reader.peek_decimal()) {
      exponent = std::min(exponent * 10 + (c - '0'), exponent_limit);
      reader.take();
    }
    if (exponent_negative) exponent = -exponent;
  }

  const Magnitude magnitude = round_decimal(digits, exponent);
  result.end = reader.taken_end();
  if (magnitude.overflow) {
    result.error = error::overflow;
    return result;
  }
  // Every zero reads as +0, "-0" and values too small to show included.
  const double value = (negative && magnitude.value != 0.0) ? -magnitude.value : magnitude.value;

  if (is_suffix(c)) {
    reader.take();
    result.end = reader.taken_end();
    const bool whole = any_digit && !point && !exponent_letter;
    const bool passes = (c == '%')   ? whole && value >= -32768.0 && value <= 32767.0
                        : (c == '&') ? whole && value >= -2147483648.0 && value <= 2147483647.0
                                     : true;
    if (!passes) {
      result.error = error::type_mismatch;
      return result;
    }
  }
  result.value = value;
  return result;
}

// The radix form, from the character behind the "&".
ScanResult scan_radix(std::string_view text, std::size_t behind_ampersand) {
  unsigned base = 8;
  std::size_t digits_from = behind_ampersand;
  if (behind_ampersand < text.size()) {
    const char letter = text[behind_ampersand];
    if (letter == 'H' || letter == 'h') {
      base = 16;
      ++digits_from;
    } else if (letter == 'O' || letter == 'o') {
      ++digits_from;
    }
  }
  Reader reader(text, digits_from, digits_from);
  ScanResult result;

  bool negative = false;
  int c = reader.peek();
  if (c == '+' || c == '-') {
    negative = c == '-';
    reader.take();
    c = reader.peek();
  }

  // The digits' value, held only as far as the 32-bit range checks need: it stops at 2^33.
  constexpr std::uint64_t beyond_32_bits = std::uint64_t{1} << 33;
  std::uint64_t written = 0;
  bool any_digit = false;
  for (;; c = reader.peek()) {
    unsigned digit = 0;
    if (c >= '0' && c <= '7') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && is_digit(c)) {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      break;
    }
    any_digit = true;
    written = std::min(written * base + digit, beyond_32_bits);
    reader.take();
  }
  const bool within_32_bits = negative ? written <= std::uint64_t{1} << 31 : written < std::uint64_t{1} << 31;
  // A 32-bit pattern holds the number as written: from -2^31 to 2^32 - 1 (&HFFFFFFFF is the
  // pattern of -1). Past that the digits would wrap round (&H100000011 would be 17), so the number
  // is an overflow, as a decimal number too large is.
  const bool fits_a_pattern = negative ? written <= std::uint64_t{1} << 31 : written <= 0xFFFFFFFFu;
  // Wherever the value counts (it fits a pattern, or a suffix's range passes), the digits fit 32 bits.
  const auto digits = static_cast<std::uint32_t>(written);
  const std::uint32_t pattern = negative ? 0u - digits : digits;
  const auto as_32_bits = static_cast<std::int32_t>(pattern);
  const auto as_16_bits = static_cast<std::int16_t>(pattern & 0xFFFFu);
  std::int32_t value = ((pattern >> 16) == 0 && within_32_bits) ? as_16_bits : as_32_bits;

  result.end = reader.taken_end();
  if (is_suffix(c)) {
    reader.take();
    result.end = reader.taken_end();
    bool passes = true;
    if (c == '%') passes = any_digit && within_32_bits && value >= -32768 && value <= 32767;
    if (c == '&') {
      passes = any_digit && within_32_bits;
      value = as_32_bits;
    }
    if (!passes) {
      result.error = error::type_mismatch;
      return result;
    }
  }
  if (!fits_a_pattern) {
    result.error = error::overflow;
    return result;
  }
  result.value = value;
  return result;
}

// Rounds to single precision; a rounded magnitude past the largest float is an overflow.
void round_to_single(ScanResult& result) {
  // Halfway between the largest float and 2^128: from here on (a tie goes to the even 2^128) the
  // rounded value is infinite.
  constexpr double single_overflow = 0x1.ffffffp127;
  if (std::fabs(result.value) >= single_overflow) {
    result.value = 0.0;
    result.error = error::overflow;
    return;
  }
  const auto rounded = static_cast<float>(result.value);
  result.value = rounded == 0.0f ? 0.0 : static_cast<double>(rounded);
}

}  // namespace

ScanResult scan_number(std::string_view text, Precision precision) {
  // Blanks only: at a carriage return the form is chosen, so "\r&HFF" is read in the decimal form,
  // which skips the carriage return and finds "&" as a suffix without a number.
  std::size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;

  ScanResult result;
  if (start < text.size() && text[start] == '&') {
    result = scan_radix(text, start + 1);
  } else {
    Reader reader(text, start, 0);
    result = scan_decimal(reader);
  }
  if (result.error == 0 && precision == Precision::single) round_to_single(result);
  return result;
}

}  // namespace console
