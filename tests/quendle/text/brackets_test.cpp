/*
 * Checks the bracket exports against generated tables. FindClosingBracket gives the 1-based
 * position of the matching close bracket or 0. BracketStr gives the inner or whole bracketed text
 * as a handle. text::CopyBracketedPart gives the same text as a block freed with free. Further
 * tests cover null input, nesting 200000 deep and MatchBrackets, which returns openings minus
 * closings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"
#include "text/brackets.h"

namespace {

#include "bracket_cases.inc"

using testing_support::ExactText;
using testing_support::Take;

// Takes ownership of the copy and frees it with free; a null copy renders as "(null)" so it stays
// distinct from an empty string.
std::string Copied(char *copy) {
  std::unique_ptr<char, decltype(&std::free)> owner(copy, &std::free);
  return copy ? std::string(copy) : std::string("(null)");
}

TEST(Brackets, AgreeWithAStackModelOnGeneratedCases) {
  struct Case {
    const char *text;
    int32_t position, closing;
    const char *inner, *whole;
  };
  const Case cases[] = {QUENDLE_BRACKET_CASES};
  for (const Case &c : cases) {
    ExactText text(c.text);
    const std::string where = std::string("\"") + c.text + "\" at " + std::to_string(c.position);
    EXPECT_EQ(FindClosingBracket(text.get(), c.position), c.closing) << where;
    // A third argument of -1 here, and 1 below, asks for the text between the brackets, and 0 asks
    // for the text including them. A null expectation stands for an empty result.
    EXPECT_EQ(Take(BracketStr(text.get(), c.position, -1)), c.inner ? c.inner : "") << where;
    EXPECT_EQ(Take(BracketStr(text.get(), c.position, 0)), c.whole ? c.whole : "") << where;
    // The engine's copy differs only where the brackets are adjacent: an
    // empty copy rather than nothing.
    const std::string innerCopy = c.closing == 0 ? "(null)" : c.inner ? c.inner : "";
    EXPECT_EQ(Copied(text::CopyBracketedPart(text.get(), c.position, true)), innerCopy) << where;
    EXPECT_EQ(Copied(text::CopyBracketedPart(text.get(), c.position, false)), c.whole ? c.whole : "(null)") << where;
  }
}

TEST(Brackets, BracketStrGivesNullRatherThanAnEmptyString) {
  EXPECT_EQ(BracketStr("()", 1, 1), nullptr);
  EXPECT_EQ(BracketStr("(abc", 1, 0), nullptr);
  EXPECT_EQ(BracketStr(nullptr, 1, 0), nullptr);
  EXPECT_EQ(FindClosingBracket(nullptr, 1), 0);
  EXPECT_EQ(text::CopyBracketedPart(nullptr, 1, true), nullptr);
}

TEST(Brackets, DeepNestingIsScannedWithoutRecursion) {
  const size_t depth = 200000;
  std::string nested = std::string(depth, '(') + "x" + std::string(depth, ')');
  ExactText text(nested);
  // The outermost '(' at position 1 closes at the last byte, 400001. The innermost, at position
  // 200000, closes at 200002, right after the 'x'.
  EXPECT_EQ(FindClosingBracket(text.get(), 1), static_cast<int32_t>(nested.size()));
  EXPECT_EQ(FindClosingBracket(text.get(), static_cast<int32_t>(depth)), static_cast<int32_t>(depth + 2));
  EXPECT_EQ(Take(BracketStr(text.get(), static_cast<int32_t>(depth), 1)), "x");
  EXPECT_EQ(MatchBrackets(text.get(), "(", ")"), 0);
  nested.pop_back();  // one closing bracket short: the outermost never closes
  ExactText unbalanced(nested);
  EXPECT_EQ(FindClosingBracket(unbalanced.get(), 1), 0);
  // With one close bracket missing, openings exceed closings by exactly 1.
  EXPECT_EQ(MatchBrackets(unbalanced.get(), "(", ")"), 1);
}

TEST(MatchBrackets, CountsOpeningMinusClosing) {
  struct Case {
    const char *text, *opening, *closing;
    int32_t expected;
  };
  const Case cases[] = {QUENDLE_BALANCE_CASES};
  for (const Case &c : cases)
    EXPECT_EQ(MatchBrackets(ExactText(c.text).get(), c.opening, c.closing), c.expected)
        << c.text << " " << c.opening << c.closing;
  // A null text, opening or closing argument gives a balance of 0.
  EXPECT_EQ(MatchBrackets(nullptr, "(", ")"), 0);
  EXPECT_EQ(MatchBrackets("((", nullptr, ")"), 0);
  EXPECT_EQ(MatchBrackets("((", "(", nullptr), 0);
}

}  // namespace
