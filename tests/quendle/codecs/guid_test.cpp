/*
 * Checks the text that CreateGUID writes. Format 0 gives 32 upper-case hex digits. Any other
 * format gives 36 characters, with dashes at offsets 8, 13, 18 and 23. A thousand calls give a
 * thousand distinct strings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Take;

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

TEST(CreateGUID, WritesThirtyTwoUpperCaseDigitsWithoutDashes) {
  std::string guid = Take(CreateGUID(0));
  ASSERT_EQ(guid.size(), 32u);
  for (char c : guid) EXPECT_TRUE(IsUpperHex(c)) << guid;
}

TEST(CreateGUID, AnyOtherFormatGroupsWithDashes) {
  for (int16_t format : {1, -1, 2, 32767}) {
    std::string guid = Take(CreateGUID(format));
    ASSERT_EQ(guid.size(), 36u) << format;
    for (size_t i = 0; i < guid.size(); ++i) {
      // These offsets split the digits into groups of 8, 4, 4, 4 and 12.
      if (i == 8 || i == 13 || i == 18 || i == 23)
        EXPECT_EQ(guid[i], '-') << guid;
      else
        EXPECT_TRUE(IsUpperHex(guid[i])) << guid;
    }
  }
}

TEST(CreateGUID, EveryCallGivesANewIdentifier) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(Take(CreateGUID(0)));
  // The set drops duplicates, so a size below 1000 means some call repeated an identifier.
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
