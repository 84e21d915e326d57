/*
 * Checks UKShortToISODate and UKToISODate against kUkCases, and ISOToUKDate against kIsoCases.
 * Each input is copied into an ExactText block of exactly its own size, so a read past the
 * terminator shows under the address sanitizer. TakeOrNull and OrNull turn null into the text
 * <null>, so null results compare as strings. Each converter gives null for null input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "date_conversion_cases.h"
#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using namespace dates_test;
using testing_support::Take;

// The text in a heap block of exactly its own size, so a reader that looks
// past the terminator trips the address sanitizer.
struct ExactText {
  std::vector<char> bytes;
  explicit ExactText(const char *text) : bytes(text, text + std::strlen(text) + 1) {}
  const char *get() const { return bytes.data(); }
};

std::string TakeOrNull(ByteString result) { return result ? Take(result) : "<null>"; }
std::string OrNull(const char *expected) { return expected ? expected : "<null>"; }

TEST(UKDateText, ShortAndLongYearsToIso) {
  for (const UkCase &c : kUkCases) {
    EXPECT_EQ(TakeOrNull(UKShortToISODate(ExactText(c.text).get())), OrNull(c.shortYear)) << '"' << c.text << '"';
    EXPECT_EQ(TakeOrNull(UKToISODate(ExactText(c.text).get())), OrNull(c.longYear)) << '"' << c.text << '"';
  }
  EXPECT_EQ(UKShortToISODate(nullptr), nullptr);
  EXPECT_EQ(UKToISODate(nullptr), nullptr);
}

TEST(UKDateText, OverlongTextIsReadNoFurtherThanItsLimit) {
  std::string overlong(100000, '1');
  // A hundred thousand digits give null from both converters, and the exact-size block turns any
  // read beyond the limit into a sanitizer fault.
  EXPECT_EQ(UKShortToISODate(ExactText(overlong.c_str()).get()), nullptr);
  EXPECT_EQ(UKToISODate(ExactText(overlong.c_str()).get()), nullptr);
}

TEST(ISODateText, EightDigitsToUk) {
  for (const TextPair &c : kIsoCases) {
    EXPECT_EQ(TakeOrNull(ISOToUKDate(ExactText(c.text).get())), OrNull(c.expected)) << '"' << c.text << '"';
  }
  EXPECT_EQ(ISOToUKDate(nullptr), nullptr);
}

}  // namespace
