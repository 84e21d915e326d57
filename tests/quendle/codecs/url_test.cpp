/*
 * Compares URLEncode and URLDecode with generated cases holding Python's results, each built from
 * an explicit length so zero bytes inside survive. A null expected result means the call must
 * return null. A last test pins how the two treat a plus sign.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"

namespace {

#include "url_cases.inc"

using testing_support::ExactText;
using testing_support::Take;

// The lengths are kept apart from the pointers because case texts may hold zero bytes.
struct Case {
  const char *text;
  size_t textLength;
  const char *expected;
  size_t expectedLength;
};

TEST(URLEncode, AgreesWithPythonOnGeneratedCases) {
  const Case cases[] = {QUENDLE_URL_ENCODE_CASES};
  for (const Case &c : cases) {
    const std::string text(c.text, c.textLength);
    ByteString result = URLEncode(ExactText(text).get());
    if (!c.expected) {
      EXPECT_EQ(result, nullptr) << text;
      continue;
    }
    EXPECT_EQ(Take(result), std::string(c.expected, c.expectedLength)) << text;
  }
  EXPECT_EQ(URLEncode(nullptr), nullptr);
}

TEST(URLDecode, AgreesWithPythonOnGeneratedCases) {
  const Case cases[] = {QUENDLE_URL_DECODE_CASES};
  for (const Case &c : cases) {
    const std::string text(c.text, c.textLength);
    ByteString result = URLDecode(ExactText(text).get());
    if (!c.expected) {
      EXPECT_EQ(result, nullptr) << text;
      continue;
    }
    EXPECT_EQ(Take(result), std::string(c.expected, c.expectedLength)) << text;
  }
  EXPECT_EQ(URLDecode(nullptr), nullptr);
}

TEST(URLCodec, PlusIsLeftByTheEncoderButDecodedAsASpace) {
  EXPECT_EQ(Take(URLEncode("a+b c")), "a+b%20c");
  // The encoder keeps the plus, so decoding its own output turns it into a space; only the %2B
  // form decodes back to a plus.
  EXPECT_EQ(Take(URLDecode(Take(URLEncode("a+b c")).c_str())), "a b c");
  EXPECT_EQ(Take(URLDecode("a%2Bb")), "a+b");
}

}  // namespace
