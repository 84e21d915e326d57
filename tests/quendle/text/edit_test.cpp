// Replacing, stripping, case and reversal: expected texts come from
// gen_edit_cases.py (Python's bytes methods under the library's rules);
// the in-place and array exports are checked on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "quendle.h"
#include "support/array_support.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::HoldingArray;
using testing_support::MakeStringArray;
using testing_support::OwnedString;
using testing_support::TakeArrayResult;

// A typed null for the case tables, where it marks an expected null handle.
const char *const kNull = nullptr;

// A null expected text means Replace must return the null handle.
struct ReplaceCase {
  const char *text, *sought, *replacement, *expected;
};
// One text and character set with the expected result of each strip export, in the order the Strip
// test calls them.
struct StripCase {
  const char *text, *set, *stripL, *stripLStr, *stripR, *stripRStr;
};
struct CaseCase {
  // The expected lowercase, uppercase and byte-reversed forms of one text.
  const char *text, *lower, *upper, *reversed;
};
struct ReverseWordsCase {
  const char *text, *expected;
};
struct MidCase {
  // Expected tails for MidStrStr from the first and last occurrence and for MidCharStr from the
  // first and last matching byte.
  const char *text, *sought, *first, *last, *firstChar, *lastChar;
};

#include "edit_cases.inc"

// The text in a heap block of exactly its own size, so a read past the
// terminator trips the address sanitizer.
struct ExactText {
  std::vector<char> bytes;
  // Copies the text together with its terminator, so the buffer holds strlen + 1 bytes and get()
  // gives a writable pointer that lives as long as the object.
  explicit ExactText(const char *text) : bytes(text, text + std::strlen(text) + 1) {}
  char *get() { return bytes.data(); }
};

// A result against its expected text; kNull expects the null handle.
void ExpectResult(ByteString result, const char *expected, const std::string &what) {
  // A null expectation checks for the null handle and still hands the result to FreeString, even
  // when that check fails.
  if (!expected) {
    EXPECT_EQ(result, nullptr) << what;
    platform::FreeString(result);
    return;
  }
  // A non-null result is required before its text is compared.
  EXPECT_NE(result, nullptr) << what;
  EXPECT_EQ(testing_support::Take(result), expected) << what;
}

// Renders a possibly null argument for failure messages: real text in quotes, otherwise (null).
std::string Quote(const char *s) { return s ? '"' + std::string(s) + '"' : "(null)"; }

TEST(Replace, ReplacesNonOverlappingOccurrencesLeftToRight) {
  for (const auto &c : kReplaceCases) {
    ExactText text(c.text), sought(c.sought), replacement(c.replacement);
    ExpectResult(Replace(text.get(), sought.get(), replacement.get()), c.expected,
                 "Replace(" + Quote(c.text) + ", " + Quote(c.sought) + ", " + Quote(c.replacement) + ")");
  }
}

TEST(Replace, TreatsNullArgumentsAsEmpty) {
  // Null text gives the null handle, but a null sought text or replacement reads as empty. Nothing
  // is found in the first case, and in the second "a.b" loses its dot.
  EXPECT_EQ(Replace(nullptr, "a", "b"), nullptr);
  ExpectResult(Replace("abc", nullptr, "y"), "abc", "null sought");
  ExpectResult(Replace("a.b", ".", nullptr), "ab", "null replacement");
}

TEST(ReplaceChar, ChangesOneByteAndNeverDeletes) {
  // Only the first byte of the sought text and of the replacement counts, so "an" to "ox" turns
  // each a into o. An empty sought text or replacement leaves the text unchanged. Empty text or
  // any null argument gives the null handle.
  const struct {
    const char *text, *sought, *replacement, *expected;
  } cases[] = {
      {"banana", "a", "o", "bonono"}, {"banana", "a", "", "banana"}, {"banana", "", "o", "banana"},
      {"banana", "an", "ox", "bonono"}, {"", "a", "b", kNull},       {nullptr, "a", "b", kNull},
      {"abc", nullptr, "b", kNull},     {"abc", "a", nullptr, kNull}, {"\xe9t\xe9", "\xe9", "e", "ete"},
  };
  for (const auto &c : cases)
    ExpectResult(ReplaceChar(c.text, c.sought, c.replacement), c.expected,
                 "ReplaceChar(" + Quote(c.text) + ", " + Quote(c.sought) + ", " + Quote(c.replacement) + ")");
  // Every byte value, long enough to be changed many bytes at a time, each
  // length from there down so that every tail is reached.
  std::string all;
  // Three runs of bytes 1 to 255 make a 765-byte text with no zero byte inside it.
  for (int round = 0; round < 3; ++round)
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  // The pairs cover a low and a high byte in both directions, the extreme byte values, and a byte
  // replaced by itself.
  for (const char *pair : {"a\xE9", "\xE9" "a", "\x01\xFF", "\xFF\x01", "zz"}) {
    // Lengths run from 765 down to 726, forty in all, each taking the tail of the text, so the
    // text's end falls at every offset of a multi-byte step.
    for (size_t length = all.size(); length + 40 > all.size(); --length) {
      std::string text = all.substr(all.size() - length), expected = text;
      std::replace(expected.begin(), expected.end(), pair[0], pair[1]);
      const char sought[] = {pair[0], '\0'}, replacement[] = {pair[1], '\0'};
      ExpectResult(ReplaceChar(ExactText(text.c_str()).get(), sought, replacement), expected.c_str(),
                   "ReplaceChar on every byte value, " + std::to_string(length) + " bytes");
    }
  }
}

TEST(Strip, RemovesTheLeadingOrTrailingRun) {
  for (const auto &c : kStripCases) {
    ExactText text(c.text);
    std::string what = Quote(c.text) + " by " + Quote(c.set);
    ExpectResult(StripL(text.get(), c.set), c.stripL, "StripL " + what);
    ExpectResult(StripLStr(text.get(), c.set), c.stripLStr, "StripLStr " + what);
    ExpectResult(StripR(text.get(), c.set), c.stripR, "StripR " + what);
    ExpectResult(StripRStr(text.get(), c.set), c.stripRStr, "StripRStr " + what);
  }
  // Null text gives the null handle, while a null set strips nothing and returns the text
  // unchanged.
  EXPECT_EQ(StripL(nullptr, "x"), nullptr);
  EXPECT_EQ(StripRStr(nullptr, "x"), nullptr);
  ExpectResult(StripR("abc", nullptr), "abc", "StripR null set");
  ExpectResult(StripLStr("abc", nullptr), "abc", "StripLStr null set");
}

TEST(CaseAndReversal, ChangeOnlyAsciiLettersAndReverseBytes) {
  for (const auto &c : kCaseCases) {
    ExactText text(c.text);
    ExpectResult(LowerStr(text.get()), c.lower, "LowerStr " + Quote(c.text));
    ExpectResult(UpperStr(text.get()), c.upper, "UpperStr " + Quote(c.text));
    ExpectResult(StrRev(text.get()), c.reversed, "StrRev " + Quote(c.text));
  }
  EXPECT_EQ(LowerStr(nullptr), nullptr);
  EXPECT_EQ(UpperStr(nullptr), nullptr);
  EXPECT_EQ(StrRev(nullptr), nullptr);
}

TEST(CaseAndReversal, LowerAndUpperReplaceTheCallersHandle) {
  // The text has a zero byte at index 3, so the case-changing calls see only "ABC".
  OwnedString text(std::string("ABC\0DEF", 7));
  ByteString before = text.handle;
  // Lower writes a different handle into the caller's variable rather than changing the old string
  // in place.
  Lower(&text.handle);
  EXPECT_NE(text.handle, before);
  EXPECT_EQ(text.Bytes(), "abc");  // the copy stops at the first zero byte
  Upper(&text.handle);
  EXPECT_EQ(text.Bytes(), "ABC");
  // A null handle stays null, and a null pointer to a handle is accepted.
  ByteString none = nullptr;
  Lower(&none);
  EXPECT_EQ(none, nullptr);
  Upper(nullptr);
}

TEST(ReverseWords, ReversesEachWordInTheCallersBufferToo) {
  for (const auto &c : kReverseWordsCases) {
    ExactText text(c.text);
    ExpectResult(ReverseWords(text.get()), c.expected, "ReverseWords " + Quote(c.text));
    // ReverseWords also rewrites the caller's buffer, so the buffer must equal the expected text
    // as well.
    EXPECT_STREQ(text.get(), c.expected);
  }
  EXPECT_EQ(ReverseWords(nullptr), nullptr);
  char empty[] = "";
  // An empty text gives the null handle, as null does.
  EXPECT_EQ(ReverseWords(empty), nullptr);
}

TEST(FillString, OverwritesInPlaceAndReturnsTheSamePointer) {
  char text[] = "abc";
  // Only the first byte of the fill is repeated over each byte before the terminator, so "abc"
  // with "*x" becomes "***".
  EXPECT_EQ(FillString(text, "*x"), text);
  EXPECT_EQ(std::string(text, 4), std::string("***\0", 4));
  // An empty fill supplies its zero terminator as the fill byte, so all three bytes become zero
  // and the pointer still comes back.
  EXPECT_EQ(FillString(text, ""), text);
  EXPECT_EQ(std::string(text, 4), std::string(4, '\0'));
  EXPECT_EQ(FillString(nullptr, "*"), nullptr);
}

TEST(SwapStr, ExchangesHandlesWithoutCopying) {
  OwnedString a("first"), b("second");
  ByteString first = a.handle, second = b.handle;
  // Handles are compared by address, so an exchange that copied the strings instead would fail
  // these checks.
  SwapStr(&a.handle, &b.handle);
  EXPECT_EQ(a.handle, second);
  EXPECT_EQ(b.handle, first);
  // A null second pointer leaves the first handle as it was.
  SwapStr(&a.handle, nullptr);
  EXPECT_EQ(a.handle, second);
}

TEST(MidStr, GivesTheTailFromTheFirstOrLastOccurrence) {
  for (const auto &c : kMidCases) {
    ExactText text(c.text);
    std::string what = Quote(c.text) + " at " + Quote(c.sought);
    // MidStrStr takes 0 for the first and 1 for the last occurrence, while MidCharStr takes 0 and
    // -1.
    ExpectResult(MidStrStr(text.get(), c.sought, 0), c.first, "MidStrStr " + what);
    ExpectResult(MidStrStr(text.get(), c.sought, 1), c.last, "MidStrStr from end " + what);
    ExpectResult(MidCharStr(text.get(), c.sought, 0), c.firstChar, "MidCharStr " + what);
    ExpectResult(MidCharStr(text.get(), c.sought, -1), c.lastChar, "MidCharStr from end " + what);
  }
  // MidStrStr gives null for an empty sought text, while MidCharStr searches for that text's zero
  // byte.
  EXPECT_EQ(MidStrStr("abc", "", 0), nullptr);
  EXPECT_EQ(MidStrStr(nullptr, "a", 0), nullptr);
  EXPECT_EQ(MidCharStr("abc", nullptr, 0), nullptr);
  ExpectResult(MidCharStr("abc", "", 0), "", "MidCharStr finds the terminator");
}

// ---- Filter ----------------------------------------------------------------------------

TEST(Filter, SelectsStringsThatContainTheMatchOrNot) {
  // The source array is 1-based. Filter's result is expected to be 0-based, and the source must be
  // unchanged afterwards.
  QSafeArray *fruit = MakeStringArray({"apple", "Banana", "cherry"}, 1);
  QVariant source = HoldingArray(QVT_ARRAY | QVT_BSTR, fruit);
  QVariant byReference;
  platform::InitVariant(&byReference);
  // The same array passed by reference: the variant holds the address of the array pointer, not
  // the pointer itself.
  byReference.vt = QVT_BYREF | QVT_ARRAY | QVT_BSTR;
  byReference.data.byref = &fruit;
  // Include -1 keeps matching strings and 0 keeps the rest, and ignoreCase 1 compares without
  // case. An empty match selects everything only when case is ignored and nothing otherwise, as
  // does a null match. Selecting nothing gives VT_EMPTY rather than an empty array.
  const struct {
    const QVariant *source;
    const char *match;
    int16_t include, ignoreCase;
    std::vector<std::string> expected;  // none: VT_EMPTY
  } cases[] = {
      {&source, "an", -1, 0, {"Banana"}},
      {&source, "an", 0, 0, {"apple", "cherry"}},
      {&source, "AN", -1, 1, {"Banana"}},
      {&source, "AN", -1, 0, {}},
      {&source, "rr", -1, 0, {"cherry"}},  // the last element of a 1-based array
      {&source, "", -1, 1, {"apple", "Banana", "cherry"}},
      {&source, "", -1, 0, {}},
      {&source, "", 0, 0, {}},
      {&source, nullptr, 0, 1, {}},
      {&byReference, "e", -1, 0, {"apple", "cherry"}},
  };
  for (const auto &c : cases) {
    QVariant result;
    // TakeArrayResult unpacks whatever Filter left in result: whether it is an array, its lower
    // bound and its texts.
    auto got = TakeArrayResult(Filter(&result, c.source, c.match, c.include, c.ignoreCase));
    std::string what = Quote(c.match) + " include " + std::to_string(c.include) + " ci " + std::to_string(c.ignoreCase);
    EXPECT_EQ(got.isArray, !c.expected.empty()) << what;
    EXPECT_EQ(got.lowerBound, 0) << what;
    EXPECT_EQ(got.Texts(), c.expected) << what;
  }
  // Reading the source back confirms that Filter left its elements untouched.
  EXPECT_EQ(testing_support::StoredStrings(fruit), (std::vector<std::optional<std::string>>{"apple", "Banana", "cherry"}));
  platform::ArrayDestroy(fruit);
}

TEST(Filter, TakesOnlyStringElementsOfAVariantArray) {
  // A three-slot variant array with a string at index 0, a 32-bit integer at index 1 and index 2
  // left as initialised. Only the string is considered, so with include 0 and "x" the result is
  // just "ant".
  QSafeArray *array = platform::ArrayCreateVector(QVT_VARIANT, 0, 3);
  QVariant element;
  platform::InitVariant(&element);
  element.vt = QVT_BSTR;
  element.data.bstrVal = testing_support::WideFromAnsi(std::string("ant"));
  int32_t index = 0;
  platform::ArrayPutElement(array, &index, &element);
  // The string is cleared from element before the variable is reused for the integer.
  platform::ClearVariant(&element);
  element.vt = QVT_I4;
  element.data.lVal = 42;
  index = 1;
  platform::ArrayPutElement(array, &index, &element);
  QVariant source = HoldingArray(QVT_ARRAY | QVT_VARIANT, array);
  QVariant result;
  EXPECT_EQ(TakeArrayResult(Filter(&result, &source, "x", 0, 0)).Texts(), std::vector<std::string>{"ant"});
  platform::ArrayDestroy(array);
}

TEST(Filter, GivesEmptyForWhatIsNoOneDimensionalStringArray) {
  QSafeArray *empty = platform::ArrayCreateVector(QVT_BSTR, 0, 0);
  QSafeArray *longs = platform::ArrayCreateVector(QVT_I4, 0, 2);
  QVariant emptySource = HoldingArray(QVT_ARRAY | QVT_BSTR, empty);
  QVariant longSource = HoldingArray(QVT_ARRAY | QVT_I4, longs);
  QVariant notArray;
  platform::InitVariant(&notArray);
  notArray.vt = QVT_I4;
  QVariant result;
  // An empty array, an integer array, a non-array and a null source each give VT_EMPTY; a null
  // result pointer gives null.
  EXPECT_EQ(Filter(&result, &emptySource, "a", -1, 0)->vt, QVT_EMPTY);
  EXPECT_EQ(Filter(&result, &longSource, "a", 0, 0)->vt, QVT_EMPTY);
  EXPECT_EQ(Filter(&result, &notArray, "a", -1, 0)->vt, QVT_EMPTY);
  EXPECT_EQ(Filter(&result, nullptr, "a", -1, 0)->vt, QVT_EMPTY);
  EXPECT_EQ(Filter(nullptr, &emptySource, "a", -1, 0), nullptr);
  platform::ArrayDestroy(empty);
  platform::ArrayDestroy(longs);
}

}  // namespace
