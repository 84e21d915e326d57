/*
 * Checks IsLeapYear and NumOrd against the shared generated tables kLeapCases and kOrdinalCases,
 * with Take turning each NumOrd result into text.
 */
#include <gtest/gtest.h>

#include "date_conversion_cases.h"
#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using namespace dates_test;
using testing_support::Take;

TEST(IsLeapYear, GregorianRuleWithSignedYears) {
  for (const ShortLong &c : kLeapCases) EXPECT_EQ(IsLeapYear(c.input), c.expected) << c.input;
}

TEST(NumOrd, EnglishOrdinalSuffixes) {
  for (const ShortText &c : kOrdinalCases) EXPECT_EQ(Take(NumOrd(c.input)), c.expected) << c.input;
}

}  // namespace
