// decimal_text.cpp -- decimal number text read and written the same way on
// every target. Results of the evaluator depend on these digits (a bracketed
// value enters the outer text rounded to ten decimals), and the C libraries
// of the three targets disagree on rounding, long inputs and infinities, so
// neither direction goes through printf or strtod.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "expr/expr.h"
#include "frame/number_text.h"

namespace expr {

double ReadDecimal(const char *text, size_t length) {
  const char *at = text;
  const char *end = text + length;
  bool negative = false;
  if (at < end && (*at == '+' || *at == '-')) {
    negative = *at == '-';
    ++at;
  }
  // from_chars is exact and correctly rounded; it refuses a second sign and
  // anything without digits, which atof reads as an unsigned 0.
  double magnitude = 0.0;
  std::from_chars_result read = std::from_chars(at, end, magnitude, std::chars_format::general);
  if (read.ec == std::errc::invalid_argument) {
    return 0.0;
  } else if (read.ec == std::errc::result_out_of_range) {
    // Without an exponent no buffer the engine reads leaves the double range,
    // so the exponent's sign tells overflow from underflow.
    const char *exponent = static_cast<const char *>(std::memchr(at, 'E', static_cast<size_t>(read.ptr - at)));
    if (!exponent) exponent = static_cast<const char *>(std::memchr(at, 'e', static_cast<size_t>(read.ptr - at)));
    bool tiny = exponent && exponent[1] == '-';
    magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -magnitude : magnitude;
}

size_t WriteTenDecimals(double value, char *out) {
  if (std::isfinite(value)) return frame::WriteFixed(value, 10, out);
  char *at = out;
  if (std::signbit(value)) *at++ = '-';
  std::memcpy(at, "1.#INF", 6);
  return static_cast<size_t>(at - out) + 6;
}

}  // namespace expr
