/*
 * Checks BitPack and BitUnPack against generated tables and by round-tripping every short text
 * over their fifteen-character alphabet. A null expectation in a table row means the call must
 * return a null ByteString.
 */
#include <gtest/gtest.h>

#include <string>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"

namespace {

#include "numeric_cases.inc"

using testing_support::ExactText;
using testing_support::Take;

TEST(BitPack, AgreesWithThePackingTableOnGeneratedCases) {
  struct Case {
    const char *text;
    int32_t maximum;
    const char *packed;
    size_t length;
  };
  const Case cases[] = {QUENDLE_PACK_CASES};
  for (const Case &c : cases) {
    ByteString result = BitPack(c.text ? ExactText(c.text).get() : nullptr, c.maximum);
    if (!c.packed) {
      EXPECT_EQ(result, nullptr) << c.text;
      continue;
    }
    // The expected bytes are built with an explicit length, so the comparison does not stop at a
    // zero byte.
    EXPECT_EQ(Take(result), std::string(c.packed, c.length)) << c.text << " max " << c.maximum;
  }
  EXPECT_EQ(BitPack(nullptr, 0), nullptr);
}

TEST(BitUnPack, AgreesWithThePackingTableOnGeneratedCases) {
  struct Case {
    const char *data;
    size_t length;
    int32_t maximum;
    const char *text;
  };
  const Case cases[] = {QUENDLE_UNPACK_CASES};
  for (const Case &c : cases) {
    ByteString result = BitUnPack(ExactText(std::string(c.data, c.length)).get(), c.maximum);
    if (!c.text) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    EXPECT_EQ(Take(result), c.text) << c.length << " bytes, max " << c.maximum;
  }
  EXPECT_EQ(BitUnPack(nullptr, 0), nullptr);
}

// Counts in base 15 over the alphabet for each length from 1 to 5, which gives 15^5 = 759375 texts
// at length 5. A digit left over in n after filling every position means the counter has passed
// the last text.
TEST(BitPack, EveryTextOfTheAlphabetRoundTrips) {
  const std::string alphabet = "0123456789+,-. ";
  for (size_t length = 1; length <= 5; ++length) {
    std::string text(length, '0');
    for (size_t counter = 0;; ++counter) {
      size_t n = counter;
      for (size_t i = 0; i < length; ++i, n /= alphabet.size()) text[i] = alphabet[n % alphabet.size()];
      if (n != 0) break;
      std::string packed = Take(BitPack(text.c_str(), 0));
      // Two characters share one byte, so 5 characters pack into (5 + 1) / 2 = 3 bytes.
      ASSERT_EQ(packed.size(), (length + 1) / 2) << text;
      // The packed form must contain no zero byte, because it is handed back to BitUnPack through
      // c_str(), which ends at the first zero.
      ASSERT_EQ(packed.find('\0'), std::string::npos) << text;
      ASSERT_EQ(Take(BitUnPack(packed.c_str(), 0)), text);
    }
  }
}

}  // namespace
