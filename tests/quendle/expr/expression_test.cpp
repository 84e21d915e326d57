/*
 * Checks the exported Expression against generated tables. Each text sits in an ExactText block,
 * so a read past its end is caught, and the test also checks that the caller's bytes are unchanged
 * afterwards. Other tests build long texts from repeated parts, refuse a null text with kNoMemory,
 * give 0 for a null error pointer, and nest one expression 100,000 levels deep.
 */
#include <gtest/gtest.h>

#include <string>

#include "expr/expr.h"
#include "expr_test_support.h"
#include "quendle.h"

namespace {

using namespace expr_testing;

#include "expr_cases.inc"

TEST(Expression, MatchesTheModelOnEveryTable) {
  const TextCase cases[] = {QUENDLE_EXPRESSION_CASES};
  for (const TextCase &c : cases) {
    std::string text(c.text, c.length);
    ExactText exact(text);
    int16_t error = -99;
    double value = Expression(exact.get(), &error);
    std::string where = std::string(c.group) + ": '" + Shown(text) + "'";
    EXPECT_EQ(error, c.error) << where;
    EXPECT_TRUE(SameValue(c.value, value)) << where;
    // The comparison runs over text.size() bytes rather than up to the first zero, so a change
    // made after an inner zero byte is caught too.
    EXPECT_EQ(std::string(exact.get(), text.size()), text) << where << ": the caller's text changed";
  }
}

TEST(Expression, LongAndGrowingTextsMatchTheModel) {
  const BuiltCase cases[] = {QUENDLE_BUILT_EXPRESSION_CASES};
  for (const BuiltCase &c : cases) {
    ExactText exact(c.Text());
    int16_t error = -99;
    double value = Expression(exact.get(), &error);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_TRUE(SameValue(c.value, value)) << c.what;
  }
}

TEST(Expression, NullTextIsRefusedLikeAnEmptyOne) {
  int16_t error = -99;
  EXPECT_EQ(Expression(nullptr, &error), 0.0);
  // A null text is reported as kNoMemory, not treated as an empty success.
  EXPECT_EQ(error, expr::kNoMemory);
}

TEST(Expression, NullErrorReferenceGivesZero) { EXPECT_EQ(Expression("2+3", nullptr), 0.0); }

TEST(Expression, HundredThousandNestedBracketsGiveTheValueOfOne) {
  const int kDepth = 100000;
  int16_t onceError = -99, deepError = -99;
  double once = Expression("(&hff and not 1)", &onceError);
  std::string deep = std::string(kDepth, '(') + "&hff and not 1" + std::string(kDepth, ')');
  // Expression takes a const text, so the deep string is passed straight from c_str() without a
  // writable copy.
  double deepValue = Expression(deep.c_str(), &deepError);
  EXPECT_EQ(onceError, 0);
  EXPECT_EQ(deepError, onceError);
  EXPECT_TRUE(SameValue(once, deepValue));
}

}  // namespace
