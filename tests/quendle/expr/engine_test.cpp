/*
 * Checks the exported Expr against generated tables whose texts carry their own length. Texts with
 * inner zero bytes are therefore built exactly, and Evaluate copies each one into an ExactText
 * block. Further tests cover a null text, a null error pointer, an error that must not carry over
 * into the next call, and evaluation stopping at the first zero byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "expr/expr.h"
#include "expr_test_support.h"
#include "quendle.h"

namespace {

using namespace expr_testing;

#include "expr_cases.inc"

// Copies the text into a block of exactly its size, so any read past the terminator is caught.
// Expr sees the text only up to its first zero byte.
double Evaluate(const std::string &text, int16_t *error) {
  ExactText exact(text);
  return Expr(exact.get(), error);
}

TEST(Expr, MatchesTheModelOnEveryTable) {
  const TextCase cases[] = {QUENDLE_EXPR_CASES};
  for (const TextCase &c : cases) {
    int16_t error = -99;
    double value = Evaluate(std::string(c.text, c.length), &error);
    std::string where = std::string(c.group) + ": '" + Shown(std::string(c.text, c.length)) + "'";
    EXPECT_EQ(error, c.error) << where;
    EXPECT_TRUE(SameValue(c.value, value)) << where;
  }
}

TEST(Expr, LongAndHostileTextsMatchTheModel) {
  const BuiltCase cases[] = {QUENDLE_BUILT_EXPR_CASES};
  for (const BuiltCase &c : cases) {
    int16_t error = -99;
    double value = Evaluate(c.Text(), &error);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_TRUE(SameValue(c.value, value)) << c.what;
  }
}

TEST(Expr, NullTextIsZeroWithoutError) {
  int16_t error = -99;
  EXPECT_EQ(Expr(nullptr, &error), 0.0);
  EXPECT_EQ(error, 0);
}

TEST(Expr, NullErrorReferenceGivesZero) { EXPECT_EQ(Expr("2+3", nullptr), 0.0); }

TEST(Expr, EveryCallStartsAfresh) {
  int16_t error = 0;
  // The test never resets the error between calls, so the 0 after "2*3" must come from Expr
  // itself.
  EXPECT_EQ(Expr("5+", &error), 0.0);
  EXPECT_EQ(error, expr::kSyntax);
  EXPECT_EQ(Expr("2*3", &error), 6.0);
  EXPECT_EQ(error, 0);
}

TEST(Expr, TextEndsAtItsFirstZeroByte) {
  const char text[] = "5+3\0+1000";
  int16_t error = -99;
  // Only "5+3" counts; the "+1000" after the zero byte is never read.
  EXPECT_EQ(Expr(text, &error), 8.0);
  EXPECT_EQ(error, 0);
}

}  // namespace
