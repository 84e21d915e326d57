/*
 * Checks the rounding, whole-and-fraction, remainder, divisor and larger/smaller helpers against
 * case tables expanded from the included macros and against hand-picked edge values. Every
 * comparison is exact equality, so a result one unit off in the last place fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "quendle.h"

namespace {

#include "numeric_cases.inc"

TEST(Round, AgreesWithPythonOnGeneratedCases) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  // The macro must expand to brace lists in the field order value, decimals, expected. A NaN
  // expectation could never pass EXPECT_EQ, which is why NaN input is checked separately with
  // isnan.
  const Case cases[] = {QUENDLE_ROUND_CASES};
  for (const Case &c : cases)
    EXPECT_EQ(Round(c.value, static_cast<int16_t>(c.decimals)), c.expected) << c.value << " to " << c.decimals;
}

TEST(NumberParts, AgreeWithPythonOnGeneratedCases) {
  struct Case {
    double value, divisor, ceil, floor, remainder, fraction, whole;
  };
  const Case cases[] = {QUENDLE_PARTS_CASES};
  for (const Case &c : cases) {
    EXPECT_EQ(Ceil(c.value), c.ceil) << c.value;
    EXPECT_EQ(Floor(c.value), c.floor) << c.value;
    // The divisor column is read only here; every other part depends on the value alone.
    EXPECT_EQ(FMod(c.value, c.divisor), c.remainder) << c.value << " mod " << c.divisor;
    EXPECT_EQ(Fraction(c.value), c.fraction) << c.value;
    EXPECT_EQ(Integral(c.value), c.whole) << c.value;
  }
}

TEST(NumberParts, ZeroDivisorAndNonNumbers) {
  EXPECT_TRUE(std::isnan(FMod(1.0, 0.0)));
  EXPECT_TRUE(std::isnan(Round(std::nan(""), 2)));
  EXPECT_EQ(Integral(INFINITY), INFINITY);
  // An infinite value keeps itself as its whole part and has a zero fraction. Comparing with 0.0
  // also accepts -0.0.
  EXPECT_EQ(Fraction(-INFINITY), 0.0);
}

TEST(Divisors, EuclidWithTheRemainderSign) {
  EXPECT_EQ(Gcd(12, 18), 6);
  EXPECT_EQ(Gcd(18, 12), 6);
  EXPECT_EQ(Gcd(7, 0), 7);
  EXPECT_EQ(Gcd(7, -3), 7);
  EXPECT_EQ(Gcd(-12, 18), 18);
  EXPECT_EQ(Gcd(17, 5), 1);
  // Pairing the smallest int32 with 1 must still give 1, so Gcd has to cope with an operand whose
  // negation does not fit in 32 bits.
  EXPECT_EQ(Gcd(std::numeric_limits<int32_t>::min(), 1), 1);
  EXPECT_EQ(GcdDouble(12, 18), 6.0);
  EXPECT_EQ(GcdDouble(7, 0), 7.0);
  EXPECT_EQ(GcdDouble(7.5, 2.5), 2.5);
  EXPECT_EQ(GcdDouble(7, std::nan("")), 7.0);
}

TEST(LargerAndSmaller, CompareAsSigned32BitIntegers) {
  struct Case {
    const char *what;
    int32_t got, expected;
  };
  const Case cases[] = {
      {"Max", Max(-5, 3), 3},
      {"Min", Min(-5, 3), -5},
      {"Max extremes", Max(INT32_MIN, INT32_MAX), INT32_MAX},
      {"Min extremes", Min(INT32_MIN, INT32_MAX), INT32_MIN},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

}  // namespace
