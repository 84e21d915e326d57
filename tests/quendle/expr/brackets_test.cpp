/*
 * Checks expr::ResolveBrackets against generated tables. Each case copies its text into a malloc'd
 * WorkingText and passes the address of its pointer, so the resolver may rewrite the text or put a
 * different buffer there. The test then compares the error code, the value (through SameValue) and
 * the text left behind. Further tests nest one expression 100,000 levels deep and compare it with
 * a single level, feed a deep text that is one bracket short, and pass a null text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "expr/expr.h"
#include "expr_test_support.h"

namespace {

using namespace expr_testing;

#include "expr_cases.inc"

// A working text on the heap as the front end hands it over, freed at the end.
struct WorkingText {
  // The destructor frees whatever pointer this field holds at the end, so a buffer the resolver
  // puts here must also come from malloc.
  char *text;
  // Copies size() + 1 bytes so the terminator comes along with the text.
  explicit WorkingText(const std::string &source) : text(static_cast<char *>(std::malloc(source.size() + 1))) {
    std::memcpy(text, source.c_str(), source.size() + 1);
  }
  ~WorkingText() { std::free(text); }
  // Copying is deleted so that two objects never free the same block.
  WorkingText(const WorkingText &) = delete;
  WorkingText &operator=(const WorkingText &) = delete;
};

TEST(ResolveBrackets, MatchesTheModelOnEveryTable) {
  const BracketCase cases[] = {QUENDLE_BRACKET_CASES};
  for (const BracketCase &c : cases) {
    WorkingText working(c.text);
    // Preset to -99 so that a call which never writes the error fails the comparison below.
    int16_t error = -99;
    double value = expr::ResolveBrackets(&working.text, &error);
    std::string where = std::string(c.group) + ": '" + Shown(c.text) + "'";
    EXPECT_EQ(error, c.error) << where;
    EXPECT_TRUE(SameValue(c.value, value)) << where;
    // A case with finalText expects the text to be rewritten to exactly that; a null finalText
    // means the error leaves the caller's text byte for byte as it was.
    if (c.finalText)
      EXPECT_EQ(std::string(working.text), c.finalText) << where;
    else
      EXPECT_EQ(std::string(working.text), c.text) << where << ": a group that fails leaves the caller's text";
  }
}

TEST(ResolveBrackets, LongAndHostileTextsMatchTheModel) {
  const BuiltCase cases[] = {QUENDLE_BUILT_BRACKET_CASES};
  for (const BuiltCase &c : cases) {
    WorkingText working(c.Text());
    int16_t error = -99;
    double value = expr::ResolveBrackets(&working.text, &error);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_TRUE(SameValue(c.value, value)) << c.what;
  }
}

// 100,000 levels would overflow the stack of a resolver that calls itself
// once per level; nesting changes nothing about the value.
TEST(ResolveBrackets, HundredThousandLevelsGiveTheValueOfOne) {
  const int kDepth = 100000;
  // The four texts cover a sum, an inexact quotient, "5 gt 3" and a division by zero, so a failure
  // must also come out the same way at depth.
  for (const char *inside : {"1+2", "1/3", "5 gt 3", "1/0"}) {
    WorkingText once(std::string("(") + inside + ")");
    int16_t onceError = -99;
    double onceValue = expr::ResolveBrackets(&once.text, &onceError);

    WorkingText deep(std::string(kDepth, '(') + inside + std::string(kDepth, ')'));
    int16_t deepError = -99;
    double deepValue = expr::ResolveBrackets(&deep.text, &deepError);
    EXPECT_EQ(deepError, onceError) << inside;
    EXPECT_TRUE(SameValue(onceValue, deepValue)) << inside;
    // The texts are compared only when the single level succeeds. On failure each text is left as
    // it was, and the deep one keeps its 200,000 brackets.
    if (!onceError) {
      EXPECT_STREQ(deep.text, once.text) << inside;
    }
  }
}

TEST(ResolveBrackets, HundredThousandUnclosedLevelsFailWithoutEvaluating) {
  // There are 100,000 openers and only 99,999 closers, so the resolver must report kSyntax with
  // value 0 without ever reaching the 1/0 inside.
  WorkingText deep(std::string(100000, '(') + "1/0" + std::string(99999, ')'));
  int16_t error = -99;
  EXPECT_EQ(expr::ResolveBrackets(&deep.text, &error), 0.0);
  EXPECT_EQ(error, expr::kSyntax);
}

TEST(ResolveBrackets, NullTextIsZeroWithoutError) {
  char *text = nullptr;
  int16_t error = -99;
  EXPECT_EQ(expr::ResolveBrackets(&text, &error), 0.0);
  EXPECT_EQ(error, 0);
  // The null pointer is left in place and not replaced by an empty text.
  EXPECT_EQ(text, nullptr);
}

}  // namespace
