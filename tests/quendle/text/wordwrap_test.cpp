/*
 * Tests WordWrap, which returns the text as a new ByteString with "\r\n" inserted at breaks and
 * writes the line count through an optional pointer. The tests use a case table, null arguments,
 * and a 20000-byte text whose lines are measured and rejoined.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Take;

// One table row: a null expected value stands for a null result.
struct WrapCase {
  const char *text;
  int32_t width;
  const char *expected;  // null: the null handle
  int32_t lines;
};

#include "wordwrap_cases.inc"

TEST(WordWrap, BreaksLinesAsTheScanDescribes) {
  for (const WrapCase &c : kWrapCases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" width " << c.width);
    // Starting from -7 shows whether WordWrap wrote the count at all.
    int32_t lines = -7;
    ByteString result = WordWrap(c.text, c.width, &lines);
    EXPECT_EQ(lines, c.lines);
    if (!c.expected) {
      // The message takes and frees the unexpected string only when the check fails.
      EXPECT_EQ(result, nullptr) << Take(result);
      continue;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Take(result), c.expected);
  }
}

TEST(WordWrap, NullTextAndNullLineCount) {
  int32_t lines = 5;
  EXPECT_EQ(WordWrap(nullptr, 4, &lines), nullptr);
  EXPECT_EQ(lines, 0);
  // The space stays at the end of its line, one past the width of 3, and a null count pointer is
  // accepted.
  EXPECT_EQ(Take(WordWrap("ab cd ef", 3, nullptr)), "ab \r\ncd \r\nef");
}

// Every line is at most width characters plus its break character, and
// removing the inserted line ends gives the text back whatever its shape.
TEST(WordWrap, KeepsEveryCharacterOfALongText) {
  std::string text;
  // Every seventh byte is a space, every thirteenth otherwise a hyphen, and the rest are letters,
  // starting with a space at index 0.
  for (int i = 0; i < 20000; ++i) text += (i % 7 == 0) ? ' ' : (i % 13 == 0) ? '-' : static_cast<char>('a' + i % 26);
  int32_t lines = 0;
  std::string wrapped = Take(WordWrap(text.c_str(), 9, &lines));
  std::string joined;
  size_t start = 0;
  int32_t counted = 0;
  while (true) {
    size_t end = wrapped.find("\r\n", start);
    std::string line = wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
    ++counted;
    bool endsInBreak = !line.empty() && (line.back() == ' ' || line.back() == '-');
    // A line may reach 10 bytes only when its last byte is the space or hyphen it broke after.
    EXPECT_LE(line.size(), endsInBreak ? 10u : 9u) << "line " << counted;
    joined += line;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  // WordWrap only inserts line ends, so removing them must give back the text byte for byte.
  EXPECT_EQ(joined, text);
  EXPECT_EQ(lines, counted);
}

}  // namespace
