/*
 * Tests the Base64 exports against a generated table of cases and against hand-picked edge cases.
 * EncodeString64 encodes a zero-terminated text, breaking lines at a given length. DecodeString64
 * decodes a text and reports the byte count through an optional pointer. Base64Filter removes
 * characters outside the kept set; it replaces the caller's variable and returns a copy. The case
 * tables come from base64_cases.inc, which is included inside the anonymous namespace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"

namespace {

#include "base64_cases.inc"

using testing_support::ExactText;
using testing_support::OwnedString;
using testing_support::Take;

TEST(EncodeString64, AgreesWithPythonOnGeneratedCases) {
  struct Case {
    const char *input;
    size_t inputLength;
    int32_t lineLength;
    const char *expected;
    size_t expectedLength;
  };
  const Case cases[] = {QUENDLE_BASE64_ENCODE_CASES};
  for (const Case &c : cases) {
    const std::string input(c.input, c.inputLength);
    EXPECT_EQ(Take(EncodeString64(ExactText(input).get(), c.lineLength)), std::string(c.expected, c.expectedLength))
        << input << " line length " << c.lineLength;
  }
}

TEST(EncodeString64, ReadsUpToTheFirstZeroByteAndRefusesNothingToEncode) {
  const char withZero[] = {'a', 'b', 'c', '\0', 'd'};
  // Only 'abc' is encoded, because the text ends at its zero byte.
  EXPECT_EQ(Take(EncodeString64(withZero, 0)), "YWJj");
  EXPECT_EQ(EncodeString64("", 76), nullptr);
  EXPECT_EQ(EncodeString64(nullptr, 76), nullptr);
}

TEST(EncodeString64, RefusesTextsBeyondItsLimit) {
  std::string longest(13714620, 'x');
  std::string result = Take(EncodeString64(longest.c_str(), 76));
  // With 76-character lines each full line holds 57 input bytes, and the formula adds 2 bytes for
  // every full line. For example, 13714620 / 3 * 4 = 18286160 plus 240607 full lines * 2 = 481214
  // gives 18767374.
  EXPECT_EQ(result.size(), 13714620u / 3 * 4 + 13714620u / 57 * 2);
  longest.push_back('x');
  EXPECT_EQ(EncodeString64(longest.c_str(), 76), nullptr);
}

TEST(DecodeString64, AgreesWithPythonOnGeneratedCases) {
  struct Case {
    const char *text;
    size_t textLength;
    const char *expected;
    size_t expectedLength;
  };
  const Case cases[] = {QUENDLE_BASE64_DECODE_CASES};
  for (const Case &c : cases) {
    const std::string text(c.text, c.textLength);
    // The -7 sentinel shows whether a refused decode wrote the length.
    int32_t length = -7;
    ByteString result = DecodeString64(ExactText(text).get(), &length);
    if (!c.expected) {
      EXPECT_EQ(result, nullptr) << text;
      EXPECT_EQ(length, -7) << "the length is left alone: " << text;
      continue;
    }
    EXPECT_EQ(length, static_cast<int32_t>(c.expectedLength)) << text;
    EXPECT_EQ(Take(result), std::string(c.expected, c.expectedLength)) << text;
  }
}

TEST(DecodeString64, TakesANullLengthPointerAndANullText) {
  EXPECT_EQ(Take(DecodeString64("YWJj", nullptr)), "abc");
  int32_t length = 5;
  EXPECT_EQ(DecodeString64(nullptr, &length), nullptr);
  EXPECT_EQ(length, 5);
}

TEST(DecodeString64, RoundTripsEveryByteValue) {
  std::string all;
  // The values start at 1, because the encoder stops at a zero byte.
  for (int i = 1; i < 256; ++i) all.push_back(static_cast<char>(i));
  for (int32_t line : {0, 4, 76}) {
    std::string encoded = Take(EncodeString64(all.c_str(), line));
    int32_t length = 0;
    EXPECT_EQ(Take(DecodeString64(encoded.c_str(), &length)), all) << line;
    EXPECT_EQ(length, 255);
  }
}

TEST(Base64Filter, ReplacesTheCallersStringAndReturnsACopy) {
  struct Case {
    std::string text, kept;
  };
  // Spaces, '=', CR, LF, '_' and bytes above 0x7F are dropped, while letters, digits, '+', '/' and
  // '-' are kept.
  const Case cases[] = {
      {"YW Jj=\r\n", "YWJj"},
      {"aXb", "aXb"},
      {"a-b_c+/", "a-bc+/"},
      {"\xff\x80Q", "Q"},
      {std::string("ab\0cd", 5), "ab"},  // the text ends at its first zero byte
  };
  for (const Case &c : cases) {
    OwnedString variable(c.text);
    EXPECT_EQ(Take(Base64Filter(&variable.handle)), c.kept) << c.text;
    EXPECT_EQ(variable.Bytes(), c.kept) << c.text;
  }
}

TEST(Base64Filter, LeavesAnEmptyStringWhenNothingIsKept) {
  OwnedString variable("= \r\n");
  // The call returns null, yet the variable still receives an empty, non-null string.
  EXPECT_EQ(Base64Filter(&variable.handle), nullptr);
  ASSERT_NE(variable.handle, nullptr);
  EXPECT_EQ(variable.Bytes(), "");
  EXPECT_EQ(Base64Filter(nullptr), nullptr);
  ByteString none = nullptr;
  EXPECT_EQ(Base64Filter(&none), nullptr);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
