/*
 * Tests the two decimal conversions in expr. WriteTenDecimals formats a double into a buffer of
 * kTenDecimalsSize and returns the length written; ReadDecimal parses a number from at most a
 * given count of bytes. Both are checked against generated tables, along with one fixed spelling
 * for a negative NaN and the length limit of the reader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "expr/expr.h"
#include "expr_test_support.h"

namespace {

using namespace expr_testing;

#include "expr_cases.inc"

TEST(TenDecimals, WritesExactlyTenDecimalsRoundedToNearest) {
  const TenDecimalsCase cases[] = {QUENDLE_TEN_DECIMALS_CASES};
  for (const TenDecimalsCase &c : cases) {
    char out[expr::kTenDecimalsSize];
    size_t length = expr::WriteTenDecimals(c.value, out);
    // The returned length must never exceed the buffer, or the string built from out would read
    // past it.
    ASSERT_LE(length, sizeof out);
    EXPECT_EQ(std::string(out, length), c.text) << "value " << c.value;
  }
}

TEST(TenDecimals, NegativeNaNKeepsItsSign) {
  char out[expr::kTenDecimalsSize];
  size_t length = expr::WriteTenDecimals(-kNaN, out);
  EXPECT_EQ(std::string(out, length), "-1.#INF");
}

TEST(ReadDecimal, ReadsTheLongestLeadingNumberLikeAtof) {
  const ReadDecimalCase cases[] = {QUENDLE_READ_DECIMAL_CASES};
  for (const ReadDecimalCase &c : cases) {
    // A copy of exactly the operand's length: the reader must stop there.
    ExactText text(c.text);
    // The length passed is the text's own length, so the reader has the whole operand and nothing
    // beyond it.
    EXPECT_TRUE(SameValue(c.value, expr::ReadDecimal(text.get(), std::strlen(c.text)))) << c.text;
  }
}

TEST(ReadDecimal, StopsAtTheGivenLength) {
  const char text[] = "12345";
  // Only "12" of "12345" is read, and a length of 0 reads nothing and gives 0.
  EXPECT_EQ(expr::ReadDecimal(text, 2), 12.0);
  EXPECT_EQ(expr::ReadDecimal(text, 0), 0.0);
}

}  // namespace
