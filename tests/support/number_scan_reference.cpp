#include "tests/support/number_scan_reference.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace testing_support {

namespace {

// The scan looks at no more than this many characters of one number.
constexpr std::size_t window_length = 255;
constexpr std::size_t kept_digits = 18;
constexpr long exponent_limit = 32767;

constexpr int no_character = -1;

constexpr std::uint8_t overflow = 6;
constexpr std::uint8_t type_mismatch = 13;

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
int upper(int c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
bool is_leading_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// The characters of the text from `first` on, for at most the window's length; "no character"
// beyond it and beyond the text's end. Small letters read as capitals. `taken_end` is the end of what
// was taken before `first`: the leading blanks are skipped, not taken.
class Reader {
 public:
  Reader(std::string_view text, std::size_t first, std::size_t taken_end)
      : text_(text),
        limit_(std::min(text.size(), first + window_length)),
        position_(first),
        taken_end_(taken_end) {}

  int peek() const {
    return position_ < limit_ ? upper(static_cast<unsigned char>(text_[position_])) : no_character;
  }
  void take() { taken_end_ = ++position_; }
  // Steps over one character without taking it (a blank inside a decimal number).
  void pass() { ++position_; }
  std::size_t position() const { return position_; }
  std::size_t taken_end() const { return taken_end_; }

 private:
  std::string_view text_;
  std::size_t limit_;
  std::size_t position_;
  std::size_t taken_end_;
};

// The decimal form reads every character behind any spaces, tabs, line feeds and carriage returns.
int peek_decimal(Reader& reader) {
  for (int c = reader.peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = reader.peek())
    reader.pass();
  return reader.peek();
}

bool in_range(double value, double lowest, double highest) {
  return value >= lowest && value <= highest;
}

// The suffix rule shared by both forms for "%" and "&" is told by the caller; "!" and "#" pass.
bool is_suffix(int c) {
  return c == '!' || c == '#' || c == '%' || c == '&';
}

// A failure's value is +0.
ReferenceScan& failed(ReferenceScan& result, std::uint8_t error) {
  result.error = error;
  result.value = 0.0;
  return result;
}

// Rounds to single precision where asked; a magnitude past the single range fails with Overflow.
// A zero is +0 in either precision.
void apply_precision(ReferenceScan& result, console::Precision precision) {
  if (result.error != 0 || precision != console::Precision::single) return;
  const float rounded = static_cast<float>(result.value);
  if (std::isinf(rounded)) {
    failed(result, overflow);
    return;
  }
  result.value = rounded == 0.0f ? 0.0 : static_cast<double>(rounded);
}

ReferenceScan decimal_scan(std::string_view text, std::size_t first, console::Precision precision) {
  ReferenceScan result;
  Reader reader(text, first, 0);

  bool negative = false;
  if (int c = peek_decimal(reader); c == '+' || c == '-') {
    negative = c == '-';
    reader.take();
  }

  // The value is 0.<kept> times ten to the power of `point_scale` plus the exponent.
  std::string kept;
  long point_scale = 0;
  bool any_digit = false;
  bool point = false;
  bool significant = false;
  for (;;) {
    const int c = peek_decimal(reader);
    if (is_digit(c)) {
      reader.take();
      any_digit = true;
      if (!significant && c == '0') {
        if (point) --point_scale;
        continue;
      }
      significant = true;
      if (kept.size() < kept_digits) kept.push_back(static_cast<char>(c));
      if (!point) ++point_scale;
    } else if (c == '.' && !point) {
      reader.take();
      point = true;
    } else {
      break;
    }
  }

  bool exponent_letter = false;
  long exponent = 0;
  if (int c = peek_decimal(reader); c == 'E' || c == 'D') {
    reader.take();
    exponent_letter = true;
    bool exponent_negative = false;
    if (c = peek_decimal(reader); c == '+' || c == '-') {
      exponent_negative = c == '-';
      reader.take();
    }
    for (c = peek_decimal(reader); is_digit(c); c = peek_decimal(reader)) {
      reader.take();
      exponent = std::min(exponent_limit, exponent * 10 + (c - '0'));
    }
    if (exponent_negative) exponent = -exponent;
  }

  if (!kept.empty()) {
    const std::string decimal = "0." + kept + "e" + std::to_string(point_scale + exponent);
    result.value = std::strtod(decimal.c_str(), nullptr);
    if (std::isinf(result.value)) {
      result.end = reader.taken_end();
      return failed(result, overflow);
    }
    // A value that underflows to zero is +0 whatever its sign.
    if (negative && result.value != 0.0) result.value = -result.value;
  }

  if (int c = peek_decimal(reader); is_suffix(c)) {
    reader.take();
    const bool whole = any_digit && !point && !exponent_letter;
    if ((c == '%' && !(whole && in_range(result.value, -32768.0, 32767.0))) ||
        (c == '&' && !(whole && in_range(result.value, -2147483648.0, 2147483647.0)))) {
      result.end = reader.taken_end();
      return failed(result, type_mismatch);
    }
  }

  result.end = reader.taken_end();
  apply_precision(result, precision);
  return result;
}

ReferenceScan radix_scan(std::string_view text, std::size_t ampersand, console::Precision precision) {
  ReferenceScan result;
  result.radix = true;

  // The base letter is read before the window of the digits begins.
  std::size_t first = ampersand + 1;
  unsigned base = 8;
  if (first < text.size() && upper(static_cast<unsigned char>(text[first])) == 'H') {
    base = 16;
    ++first;
  } else if (first < text.size() && upper(static_cast<unsigned char>(text[first])) == 'O') {
    ++first;
  }
  // The "&" and the base letter are taken.
  Reader reader(text, first, first);

  bool negative = false;
  if (int c = reader.peek(); c == '+' || c == '-') {
    negative = c == '-';
    reader.take();
  }

  // The digits as an unsigned number, noting when they pass 32 bits.
  std::uint64_t digits = 0;
  bool any_digit = false;
  bool wide = false;
  for (;;) {
    const int c = reader.peek();
    int digit = -1;
    if (c >= '0' && c <= '7') digit = c - '0';
    if (base == 16 && (c == '8' || c == '9')) digit = c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    reader.take();
    any_digit = true;
    if (!wide) {
      digits = digits * base + static_cast<unsigned>(digit);
      wide = digits > 0xFFFFFFFFu;
    }
  }

  const std::uint32_t pattern = negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(digits))
                                         : static_cast<std::uint32_t>(digits);
  const bool written_in_32_bits = !wide && (negative ? digits <= 0x80000000u : digits <= 0x7FFFFFFFu);
  const auto as_signed_32 = [](std::uint32_t bits) {
    return bits >= 0x80000000u ? static_cast<double>(bits) - 4294967296.0 : static_cast<double>(bits);
  };
  const auto as_signed_16 = [](std::uint32_t bits) {
    const std::uint32_t low = bits & 0xFFFFu;
    return low >= 0x8000u ? static_cast<double>(low) - 65536.0 : static_cast<double>(low);
  };
  result.value = (pattern >> 16) == 0 && written_in_32_bits ? as_signed_16(pattern) : as_signed_32(pattern);

  // A suffix stands right behind the digits; no blanks are skipped in this form.
  if (int c = reader.peek(); is_suffix(c)) {
    reader.take();
    if (c == '%' && !(any_digit && written_in_32_bits && in_range(result.value, -32768.0, 32767.0))) {
      result.error = type_mismatch;
    } else if (c == '&') {
      if (any_digit && written_in_32_bits) {
        result.value = as_signed_32(pattern);
      } else {
        result.error = type_mismatch;
      }
    }
    if (result.error != 0) {
      result.end = reader.taken_end();
      return failed(result, result.error);
    }
  }
  // A number that no 32-bit pattern holds (below -2^31, above 2^32 - 1) is an overflow.
  if (wide || (negative && digits > 0x80000000u)) {
    result.end = reader.taken_end();
    return failed(result, overflow);
  }

  result.end = reader.taken_end();
  apply_precision(result, precision);
  return result;
}

}  // namespace

ReferenceScan reference_scan(std::string_view text, console::Precision precision) {
  std::size_t first = 0;
  while (first < text.size() && is_leading_blank(text[first])) ++first;
  if (first < text.size() && text[first] == '&') return radix_scan(text, first, precision);
  return decimal_scan(text, first, precision);
}

}  // namespace testing_support
