/*
 * Tests the exported text searches and the text:: byte searches beneath them. Results come from
 * generated tables, the standard library's find and rfind, and hand-traced cases. Exports report
 * 1-based positions with 0 for no match, and the matchers give -1 for true and 0 for false. Each
 * text sits in an ExactText or ExactBytes block, so any read past its end trips the address
 * sanitizer. The byte searches return a pointer into the text, or null when there is no match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "quendle.h"
#include "support/exact_text.h"
#include "text/search.h"

namespace {

using testing_support::ExactText;

#include "search_cases.inc"

// The bytes alone, without a terminator, in a block of exactly their size:
// only the length bounds the read.
struct ExactBytes {
  std::unique_ptr<char[]> bytes;
  // For an empty string this is new char[0], a valid pointer that the searches receive together
  // with length zero.
  explicit ExactBytes(const std::string &s) : bytes(new char[s.size()]) { std::memcpy(bytes.get(), s.data(), s.size()); }
  const char *get() const { return bytes.get(); }
};

// ---- wildcards ---------------------------------------------------------------------

TEST(WildcardMatch, AgreesWithRegularExpressionsOnGeneratedCases) {
  struct Case {
    const char *text, *pattern;
    int ignoreCase, expected;
  };
  const Case cases[] = {QUENDLE_WILDCARD_CASES};
  for (const Case &c : cases) {
    ExactText text(c.text), pattern(c.pattern);
    // WildcardMatch takes its flag as 16 bits, while FileNameMatch below receives the full int and
    // must narrow it the same way.
    int16_t ignore = static_cast<int16_t>(c.ignoreCase);
    EXPECT_EQ(WildcardMatch(text.get(), pattern.get(), ignore), c.expected)
        << '"' << c.text << "\" against \"" << c.pattern << "\" ignore " << c.ignoreCase;
    EXPECT_EQ(FileNameMatch(text.get(), pattern.get(), c.ignoreCase), c.expected) << c.text << " / " << c.pattern;
  }
}

TEST(WildcardMatch, NullsCountAsEmptyAndTheFlagIsReadAsSixteenBits) {
  // A null text is read as empty: "*" matches it, and a null pattern, also empty, matches it too.
  EXPECT_EQ(WildcardMatch(nullptr, "*", 0), -1);
  EXPECT_EQ(WildcardMatch(nullptr, nullptr, 0), -1);
  // An empty pattern matches only empty text, so "a" fails.
  EXPECT_EQ(WildcardMatch("a", nullptr, 0), 0);
  EXPECT_EQ(WildcardMatch("A", "a", 2), -1);  // any non-zero value ignores case
  // FileNameMatch hands its 32-bit flag on as 16 bits: 0x10000 is 0 there.
  EXPECT_EQ(FileNameMatch("A.TXT", "*.txt", 0x10000), 0);
  EXPECT_EQ(FileNameMatch("A.TXT", "*.txt", 0x10001), -1);
}

TEST(WildcardMatch, ManyStarsOnALongMismatchStillFinish) {
  // Backtracking to the last star only: a text that nearly matches costs a
  // pass per retry, never an explosion.
  std::string text(5000, 'a');
  ExactText pattern("*a*a*a*a*a*a*a*b");
  EXPECT_EQ(WildcardMatch(ExactText(text).get(), pattern.get(), 0), 0);
  // With no b anywhere the pattern must fail; making the last byte b lets the same pattern match.
  text.back() = 'b';
  EXPECT_EQ(WildcardMatch(ExactText(text).get(), pattern.get(), 0), -1);
}

// ---- window and substring searches ------------------------------------------------

TEST(WindowSearch, AgreesWithRegularExpressionsOnGeneratedCases) {
  struct Case {
    const char *text, *pattern;
    int32_t exact, ignoringCase;
  };
  const Case cases[] = {QUENDLE_WINDOW_CASES};
  for (const Case &c : cases) {
    ExactText text(c.text), pattern(c.pattern);
    // Each table row holds both answers, one case-sensitive and one ignoring case.
    EXPECT_EQ(InStrWildcard(text.get(), pattern.get()), c.exact) << c.text << " / " << c.pattern;
    EXPECT_EQ(InStrIWildcard(text.get(), pattern.get()), c.ignoringCase) << c.text << " / " << c.pattern;
  }
  // A null on either side finds nothing.
  EXPECT_EQ(InStrWildcard(nullptr, "a"), 0);
  EXPECT_EQ(InStrIWildcard("a", nullptr), 0);
}

TEST(InStrI, AgreesWithPythonOnGeneratedCases) {
  struct Case {
    const char *text, *sought;
    int32_t expected;
  };
  const Case cases[] = {QUENDLE_INSTRI_CASES};
  for (const Case &c : cases) {
    ExactText text(c.text), sought(c.sought);
    EXPECT_EQ(InStrI(text.get(), sought.get()), c.expected) << c.text << " / " << c.sought;
  }
  EXPECT_EQ(InStrI(nullptr, "a"), 0);
  // A null sought text acts as empty, and an empty text is found at position 1, not 0.
  EXPECT_EQ(InStrI("abc", nullptr), 1);
}

TEST(InStrRev, AgreesWithPythonOnGeneratedCases) {
  struct Case {
    const char *text, *sought;
    int32_t start;
    int16_t compare;
    int32_t expected;
  };
  const Case cases[] = {QUENDLE_INSTRREV_CASES};
  for (const Case &c : cases) {
    ExactText text(c.text), sought(c.sought);
    EXPECT_EQ(InStrRev(text.get(), sought.get(), c.start, c.compare), c.expected)
        << c.text << " / " << c.sought << " start " << c.start << " compare " << c.compare;
  }
}

TEST(InStrRev, NamedCases) {
  struct Case {
    const char *text, *sought;
    int32_t start;
    int16_t compare;
    int32_t expected;
  };
  // A match must lie wholly within the first start bytes: "bc" in "abcabc" with start 4 skips the
  // match at 5 to 6 and gives 2. An empty sought text gives start itself, or the length when start
  // is -1, but 0 when start is beyond the text. Only compare 1 folds case.
  const Case cases[] = {
      {"abcabc", "bc", -1, 0, 5}, {"abcabc", "bc", 4, 0, 2},    {"abc", "a", -1, 0, 1},
      {"abc", "", 2, 0, 2},       {"abc", "", 9, 0, 0},         {"abc", "abcd", -1, 0, 0},
      {"ABC", "bc", -1, 1, 2},    {"ABC", "bc", -1, 2, 0},      {nullptr, "a", -1, 0, 0},
      {"abc", nullptr, -1, 0, 0}, {"", "", -1, 0, 0},           {"abc", "", -1, 0, 3},
      {"abc", "", -5, 0, 0},      // a negative start other than -1 names no position
      {"abcabc", "abc", 99, 0, 4},  // a start past the end reads the whole text
  };
  for (const Case &c : cases)
    EXPECT_EQ(InStrRev(c.text, c.sought, c.start, c.compare), c.expected)
        << (c.text ? c.text : "(null)") << " / " << (c.sought ? c.sought : "(null)") << " start " << c.start;
}

// The substring searches under the exports, against the standard library on
// texts over two letters, where periodic needles and near misses abound.
TEST(FindBytes, AgreesWithTheStandardLibraryOnRandomTexts) {
  // A fixed seed makes every failing round reproducible.
  std::mt19937 rng(7);
  auto word = [&rng](size_t longest, const char *alphabet) {
    // The length is uniform over 0 to longest inclusive, so empty hays and needles occur too.
    std::string s(std::uniform_int_distribution<size_t>(0, longest)(rng), 'a');
    for (char &c : s) c = alphabet[rng() % std::strlen(alphabet)];
    return s;
  };
  auto upper = [](std::string s) {
    for (char &c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    // Every third round allows needles of up to 12 bytes, often longer than any match a 40-byte
    // two-letter hay can hold.
    const std::string hay = word(40, "ab"), needle = word(round % 3 == 0 ? 12 : 5, "ab");
    const ExactBytes exact(hay);
    const char *base = exact.get();
    size_t first = hay.find(needle), last = hay.rfind(needle);
    const char *got = text::FindBytes(base, hay.size(), needle.data(), needle.size(), text::Case::kExact);
    // A null result is mapped to npos so that "not found" compares equal on both sides.
    ASSERT_EQ(got ? static_cast<size_t>(got - base) : std::string::npos, first) << hay << " / " << needle;
    got = text::FindLastBytes(base, hay.size(), needle.data(), needle.size(), text::Case::kExact);
    ASSERT_EQ(got ? static_cast<size_t>(got - base) : std::string::npos, last) << hay << " / " << needle;

    const std::string mixed = word(40, "aAbB"), sought = word(6, "aAbB");
    const ExactBytes mixedBytes(mixed);
    // The reference folds only a to z to upper case, which defines what kIgnore must match.
    first = upper(mixed).find(upper(sought));
    last = upper(mixed).rfind(upper(sought));
    got = text::FindBytes(mixedBytes.get(), mixed.size(), sought.data(), sought.size(), text::Case::kIgnore);
    ASSERT_EQ(got ? static_cast<size_t>(got - mixedBytes.get()) : std::string::npos, first) << mixed << " / " << sought;
    got = text::FindLastBytes(mixedBytes.get(), mixed.size(), sought.data(), sought.size(), text::Case::kIgnore);
    ASSERT_EQ(got ? static_cast<size_t>(got - mixedBytes.get()) : std::string::npos, last) << mixed << " / " << sought;
  }
}

// Longer texts, read many bytes at a time: matches at either end and at
// every distance from the ends, and bytes that differ from a letter in the
// case bit alone ("@" and "`", "[" and "{"), which must not fold.
TEST(FindBytes, AgreesWithTheStandardLibraryOnLongTexts) {
  std::mt19937 rng(11);
  // Besides the case-bit pairs, the two high bytes also differ only in 0x20; the upper lambda
  // leaves them alone, so the reference keeps them distinct.
  const std::string alphabet = "aAbB@`[{\xC9\xE9";
  auto upper = [](std::string s) {
    for (char &c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
  };
  auto offset = [](const char *got, const char *base) {
    return got ? static_cast<size_t>(got - base) : std::string::npos;
  };
  for (int round = 0; round < 4000; ++round) {
    std::string hay(std::uniform_int_distribution<size_t>(0, 200)(rng), 'a');
    // Odd rounds draw only from "aA", so ignoring case matches almost everywhere; even rounds use
    // the whole alphabet.
    for (char &c : hay) c = alphabet[rng() % (round % 2 ? 2 : alphabet.size())];
    std::string needle;
    // Three rounds in four take the needle from the hay itself, 1 to 8 bytes and cut short at its
    // end, so a match usually exists; the rest try 1 to 4 random bytes.
    if (!hay.empty() && rng() % 4 != 0) {
      size_t at = rng() % hay.size();
      needle = hay.substr(at, rng() % 8 + 1);
    } else {
      needle.assign(rng() % 4 + 1, 'a');
      for (char &c : needle) c = alphabet[rng() % alphabet.size()];
    }
    const ExactBytes bytes(hay);
    const char *base = bytes.get();
    ASSERT_EQ(offset(text::FindBytes(base, hay.size(), needle.data(), needle.size(), text::Case::kExact), base),
              hay.find(needle))
        << hay << " / " << needle;
    ASSERT_EQ(offset(text::FindLastBytes(base, hay.size(), needle.data(), needle.size(), text::Case::kExact), base),
              hay.rfind(needle))
        << hay << " / " << needle;
    ASSERT_EQ(offset(text::FindBytes(base, hay.size(), needle.data(), needle.size(), text::Case::kIgnore), base),
              upper(hay).find(upper(needle)))
        << hay << " / " << needle;
    ASSERT_EQ(offset(text::FindLastBytes(base, hay.size(), needle.data(), needle.size(), text::Case::kIgnore), base),
              upper(hay).rfind(upper(needle)))
        << hay << " / " << needle;
  }
  // One odd byte at every position of texts of every length up to 100.
  for (size_t length = 1; length <= 100; ++length) {
    for (size_t at = 0; at < length; ++at) {
      std::string hay(length, 'a');
      hay[at] = 'Q';
      const ExactBytes bytes(hay);
      const char *base = bytes.get();
      ASSERT_EQ(offset(text::FindLastBytes(base, length, "Q", 1, text::Case::kExact), base), at) << length;
      ASSERT_EQ(offset(text::FindLastBytes(base, length, "q", 1, text::Case::kIgnore), base), at) << length;
      ASSERT_EQ(offset(text::FindBytes(base, length, "q", 1, text::Case::kIgnore), base), at) << length;
      // "aQ" ends at the odd byte, so its last match starts one earlier, and there is none when Q
      // is the first byte.
      ASSERT_EQ(offset(text::FindLastBytes(base, length, "aQ", 2, text::Case::kExact), base),
                at == 0 ? std::string::npos : at - 1)
          << length;
    }
  }
}

TEST(FindBytes, ZeroBytesAreOrdinaryAndCaseFoldsOnlyAsciiLetters) {
  // A plain array without a terminator: sizeof gives 7, and the zero byte must be matched like any
  // other byte.
  const char hay[] = {'x', '\0', 'y', '@', '[', '\xE9', 'Q'};
  const char nul[] = {'\0', 'y'};
  EXPECT_EQ(text::FindBytes(hay, sizeof hay, nul, sizeof nul, text::Case::kExact), hay + 1);
  EXPECT_EQ(text::FindBytes(hay, sizeof hay, "`", 1, text::Case::kIgnore), nullptr);  // "`" is not "@"
  EXPECT_EQ(text::FindBytes(hay, sizeof hay, "{", 1, text::Case::kIgnore), nullptr);  // "{" is not "["
  EXPECT_EQ(text::FindBytes(hay, sizeof hay, "\xC9", 1, text::Case::kIgnore), nullptr);
  EXPECT_EQ(text::FindBytes(hay, sizeof hay, "q", 1, text::Case::kIgnore), hay + 6);
  // An empty needle is found at the start going forward and at the end going backward, as with
  // find and rfind.
  EXPECT_EQ(text::FindBytes(hay, sizeof hay, "", 0, text::Case::kExact), hay);
  EXPECT_EQ(text::FindLastBytes(hay, sizeof hay, "", 0, text::Case::kExact), hay + sizeof hay);
}

TEST(FindText, ExactHelperGivesNothingForEmptyArguments) {
  // Positions are 1-based: "ll" starts at the third byte of "Hello".
  EXPECT_EQ(text::FindText("Hello", "ll"), 3);
  EXPECT_EQ(text::FindText("Hello", "LL"), 0);
  EXPECT_EQ(text::FindText("Hello", ""), 0);  // unlike InStrI
  EXPECT_EQ(text::FindText(nullptr, "a"), 0);
  EXPECT_EQ(text::FindText("a", nullptr), 0);
  EXPECT_EQ(text::FindTextIgnoringCase("Hello", "LL"), 3);
  // The case-ignoring helper finds an empty sought text at 1, where the exact one gives 0.
  EXPECT_EQ(text::FindTextIgnoringCase("Hello", ""), 1);
}

TEST(FindText, SingleByteSoughtTextsAreSearchedFromTheFirstByte) {
  // A one-byte needle has no left half; the jump to the first candidate once
  // stepped the text pointer back before its start (found by fuzzing).
  struct Case {
    std::string text, sought;
    int32_t expected;
  };
  // Each text is a single byte or two, so a search that starts before the first byte would be
  // caught by the sanitizer.
  const Case cases[] = {{"\x8a", "\x05", 0}, {"\x8a", "\x8a", 1}, {"ab", "b", 2}, {"ba", "b", 1}};
  for (const Case &c : cases)
    EXPECT_EQ(text::FindText(ExactText(c.text).get(), ExactText(c.sought).get()), c.expected) << c.text;
}

// ---- single bytes and sets ------------------------------------------------------------

TEST(ByteSearches, FindFirstAndLastByteAndSetMembers) {
  struct Case {
    const char *what;
    int32_t got, expected;
  };
  // InChr takes the low byte of its code: 353 - 256 and -159 + 256 are both 97. Code 0 finds the
  // terminator at length plus 1, and a null text with code 0 gives 1. StrCSpan gives a 1-based
  // position like InStrSet, not a count.
  const Case cases[] = {
      {"InChr banana a", InChr("banana", 97), 2},
      {"InChrRev banana a", InChrRev("banana", 97), 6},
      {"InChr banana x", InChr("banana", 120), 0},
      {"InChrRev banana x", InChrRev("banana", 120), 0},
      {"InChr abc 0", InChr("abc", 0), 4},
      {"InChrRev abc 0", InChrRev("abc", 0), 4},
      {"InChr 353 is 97", InChr("banana", 353), 2},
      {"InChr -159 is 97", InChr("banana", -159), 2},
      {"InChr byte 233", InChr("caf\xE9", 233), 4},
      {"InChr null", InChr(nullptr, 97), 0},
      {"InChr null code 0", InChr(nullptr, 0), 1},
      {"FindLastByte", text::FindLastByte("a/b/c", '/'), 4},
      {"InStrSet hello ol", InStrSet("hello", "ol"), 3},
      {"InStrSet hello xyz", InStrSet("hello", "xyz"), 0},
      {"InStrSet high byte", InStrSet("ab\xFF", "\xFF"), 3},
      {"InStrSet empty set", InStrSet("hello", ""), 0},
      {"InStrSet null text", InStrSet(nullptr, "a"), 0},
      {"InStrSetBool hello ol", InStrSetBool("hello", "ol"), -1},
      {"InStrSetBool hello xyz", InStrSetBool("hello", "xyz"), 0},
      {"InStrSetBool null set", InStrSetBool("hello", nullptr), 0},
      {"StrCSpan hello ol", StrCSpan("hello", "ol"), 3},
      {"StrCSpan first byte", StrCSpan("hello", "h"), 1},
      {"StrCSpan none", StrCSpan("hello", "z"), 0},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(IsAllChar, ComparesEveryByteWithTheFirstOfTheCharacter) {
  struct Case {
    const char *text, *character;
    int32_t expected;
  };
  // Only the first byte of the character counts, so "ab" accepts "aaa". Empty text with empty
  // character is true, but empty text with "a" is false. Null reads as empty, and comparing is
  // case-sensitive.
  const Case cases[] = {
      {"aaa", "a", -1}, {"aab", "a", 0},     {"", "", -1},         {"", "a", 0},       {"aaa", "", 0},
      {"aaa", "ab", -1}, {"a", "a", -1},     {nullptr, nullptr, -1}, {nullptr, "a", 0}, {"aaa", nullptr, 0},
      {"\xFF\xFF", "\xFF", -1}, {"Aa", "a", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsAllChar(c.text, c.character), c.expected)
        << (c.text ? c.text : "(null)") << " / " << (c.character ? c.character : "(null)");
}

// ---- a long pathological text ------------------------------------------------------------

TEST(Searches, PeriodicNeedlesInLongRunsAreFoundAtTheRightPlace) {
  // "aaa...ab" in a long run of "a" ending in "b": a quadratic search would
  // take seconds under the sanitizers; this one takes one pass.
  std::string hay(1 << 20, 'a');
  hay.back() = 'b';
  std::string needle(4096, 'a');
  needle.back() = 'b';
  ExactText text(hay), sought(needle);
  // 2^20 - 4096 + 1 = 1044481, the 1-based position of the only match, at the very end.
  const int32_t expected = static_cast<int32_t>(hay.size() - needle.size() + 1);
  EXPECT_EQ(text::FindText(text.get(), sought.get()), expected);
  EXPECT_EQ(InStrI(text.get(), sought.get()), expected);
  EXPECT_EQ(InStrRev(text.get(), sought.get(), -1, 0), expected);
  EXPECT_EQ(InStrRev(text.get(), sought.get(), -1, 1), expected);
  std::string reversedNeedle(needle.rbegin(), needle.rend());
  std::string reversedHay(hay.rbegin(), hay.rend());
  // Reversing both puts the only match at the start, so the backward search must walk the whole
  // text to report 1.
  EXPECT_EQ(InStrRev(ExactText(reversedHay).get(), ExactText(reversedNeedle).get(), -1, 0), 1);
}

}  // namespace
