/*
 * Runs the shared leap-year and ordinal tables and times WinSleep with a steady clock.
 */
#include <gtest/gtest.h>

#include <chrono>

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

// Zero and negative counts must return at once, all three within a second, while a count of 60
// must take at least 50 milliseconds.
TEST(WinSleep, WaitsOnlyForPositiveCounts) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  WinSleep(0);
  WinSleep(-1);
  WinSleep(-32768);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  start = Clock::now();
  WinSleep(60);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
