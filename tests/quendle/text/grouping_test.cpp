/*
 * Checks Comma, which turns a double into grouped text with the requested decimals, and CommaStr,
 * which groups number text as written. Both are checked against generated tables, where a null
 * expectation means the null handle. A final test reads a 512-character number from a heap block
 * of exactly its own size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Take;

// Reinterprets 64 bits as a double without any numeric conversion.
double DoubleFromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

struct CommaCase {
  double value;
  int16_t decimals;
  const char *expected;  // null: the null handle
};

struct CommaStrCase {
  const char *text;
  int16_t decimals;
  const char *expected;
};

#include "grouping_cases.inc"

std::string Describe(const char *text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

TEST(Comma, MatchesTenDecimalTextGroupedAndCut) {
  for (const CommaCase &c : kCommaCases) {
    ByteString result = Comma(c.value, c.decimals);
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
    if (!c.expected) {
      // A non-null result is still taken, so its text appears in the failure message.
      EXPECT_EQ(result, nullptr) << Take(result);
      continue;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Take(result), c.expected);
  }
}

TEST(CommaStr, GroupsTheTextAsWritten) {
  for (const CommaStrCase &c : kCommaStrCases) {
    ByteString result = CommaStr(c.text, c.decimals);
    SCOPED_TRACE(testing::Message() << Describe(c.text).substr(0, 60) << " with " << c.decimals << " decimals");
    if (!c.expected) {
      EXPECT_EQ(result, nullptr) << Take(result);
      continue;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Take(result), c.expected);
  }
}

TEST(CommaStr, NullTextGivesNull) { EXPECT_EQ(CommaStr(nullptr, 2), nullptr); }

// A text of exactly 512 characters in a heap block of its own size: the
// reader must stop at the terminator, not at a fixed count.
TEST(CommaStr, ReadsAHeapTextOfTheLongestLengthWithoutOverrun) {
  // "1." plus 510 fives is 512 bytes. With 32767 decimals every digit is kept and the text comes
  // back unchanged. With 3 decimals it is cut to "1.555" rather than rounded to 1.556.
  std::string number = "1." + std::string(510, '5');
  char *text = new char[number.size() + 1];
  std::memcpy(text, number.c_str(), number.size() + 1);
  std::string grouped = Take(CommaStr(text, 32767));
  std::string cut = Take(CommaStr(text, 3));
  delete[] text;
  EXPECT_EQ(grouped, number);
  EXPECT_EQ(cut, "1.555");
}

}  // namespace
