// arithmetic.cpp -- rounding to decimals, floor and ceiling, remainders, the
// whole and fractional parts of a number, greatest common divisors, and the
// larger or smaller of two integers.
#include <cmath>
#include <cstdint>

#include "quendle.h"

namespace numbers {
namespace {

// Powers of ten up to 10^22 are exact doubles; so is their reciprocal's
// rounding, one division away. Computing them here gives the same scale on
// every runtime, whose pow functions need not agree in the last bit.
double PowerOfTen(int exponent) {
  constexpr int kLargestExact = 22;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > kLargestExact) return std::pow(10.0, exponent);
  double power = 1.0;
  for (int i = 0; i < magnitude; ++i) power *= 10.0;
  return exponent < 0 ? 1.0 / power : power;
}

}  // namespace
}  // namespace numbers

// ---- rounding and parts ----------------------------------------------------------

QUENDLE_API double QCALL Round(double value, int16_t decimals) {
  const double scale = numbers::PowerOfTen(decimals);
  // Halves go up, toward plus infinity: -2.5 rounds to -2.
  return std::floor(value * scale + 0.5) / scale;
}

QUENDLE_API double QCALL Ceil(double value) { return std::ceil(value); }
QUENDLE_API double QCALL Floor(double value) { return std::floor(value); }

QUENDLE_API double QCALL FMod(double dividend, double divisor) {
  // The exact remainder: it keeps the dividend's sign and stays below the
  // divisor even where the quotient is too large to be held exactly.
  return std::fmod(dividend, divisor);
}

QUENDLE_API double QCALL Fraction(double value) {
  double whole;
  return std::modf(value, &whole);
}

QUENDLE_API double QCALL Integral(double value) { return std::trunc(value); }

// ---- divisors ---------------------------------------------------------------------

QUENDLE_API int32_t QCALL Gcd(int32_t a, int32_t b) {
  if (b < 1) return a;
  while (b > 0) {
    int32_t rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

QUENDLE_API double QCALL GcdDouble(double a, double b) {
  if (!(b > 0.0)) return a;
  while (b > 0.0) {
    double rest = std::fmod(a, b);
    a = b;
    b = rest;
  }
  return a;
}

// ---- larger and smaller ------------------------------------------------------------

QUENDLE_API int32_t QCALL Max(int32_t a, int32_t b) { return a < b ? b : a; }

QUENDLE_API int32_t QCALL Min(int32_t a, int32_t b) { return a < b ? a : b; }
