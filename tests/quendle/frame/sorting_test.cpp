// Sorting arrays in place. Expected orders come from gen_sort_cases.py
// (Python's sorted() with keys that model strcmp, wcscmp and their
// case-folding forms); the rest are small fixtures of the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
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
using testing_support::StoredStrings;
using testing_support::StringVariant;
using testing_support::VariantArray;
using testing_support::VariantOfType;

using WideList = std::vector<std::optional<std::u16string>>;
using ByteList = std::vector<std::optional<std::string>>;

// runs gives each expected position a group number, and adjacent positions with the same number
// hold equal keys.
struct WideSortCase {
  WideList input;
  int16_t descending, caseInsensitive, wide;
  WideList expected;
  std::vector<int> runs;
};
struct ByteSortCase {
  ByteList input;
  int16_t descending, caseInsensitive;
  ByteList expected;
  std::vector<int> runs;
};

#include "sort_cases.inc"

// Reads the i-th pointer-sized slot with memcpy, without going through the element accessors.
void *Slot(const QSafeArray *array, size_t i) {
  void *p;
  std::memcpy(&p, static_cast<const char *>(array->pvData) + i * sizeof(void *), sizeof p);
  return p;
}

// Null entries stay as the vector's initial empty slots. Each other text is allocated with its
// explicit length, so embedded NULs survive, and is then put at lowerBound + i.
QSafeArray *WideArray(const WideList &texts, int32_t lowerBound) {
  QSafeArray *array = platform::ArrayCreateVector(QVT_BSTR, lowerBound, static_cast<uint32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i]) continue;
    QOleChar *wide = platform::AllocWideString(reinterpret_cast<const QOleChar *>(texts[i]->data()),
                                               static_cast<uint32_t>(texts[i]->size()));
    int32_t index = lowerBound + static_cast<int32_t>(i);
    platform::ArrayPutElement(array, &index, wide);
    platform::FreeString(wide);
  }
  return array;
}

WideList WideElements(const QSafeArray *array) {
  WideList out;
  // Slots are read by raw position from 0, whatever the lower bound is.
  for (size_t i = 0; i < array->rgsabound[0].cElements; ++i) {
    auto *s = static_cast<const QOleChar *>(Slot(array, i));
    if (s) out.emplace_back(std::u16string(reinterpret_cast<const char16_t *>(s), platform::WideStringLength(s)));
    else out.emplace_back(std::nullopt);
  }
  return out;
}

// Byte strings stored in a string array, as an ANSI host passes them.
QSafeArray *ByteArray(const ByteList &texts) {
  QSafeArray *array = platform::ArrayCreateVector(QVT_BSTR, 0, static_cast<uint32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i]) continue;
    // OwnedString gives the bytes a length prefix, the form the sort reads when the wide flag is
    // 0.
    OwnedString bytes(*texts[i]);
    int32_t index = static_cast<int32_t>(i);
    platform::ArrayPutElement(array, &index, bytes.handle);
  }
  return array;
}

ByteList ByteElements(const QSafeArray *array) {
  ByteList out;
  for (size_t i = 0; i < array->rgsabound[0].cElements; ++i) {
    auto *s = static_cast<const char *>(Slot(array, i));
    // The length comes from the prefix, so embedded NULs are kept.
    if (s) out.emplace_back(std::string(s, platform::ByteStringLength(s)));
    else out.emplace_back(std::nullopt);
  }
  return out;
}

// Equal keys may end in any order: each run of equal keys must hold the same
// elements as the expected run.
template <typename List>
void ExpectSameRuns(List actual, List expected, const std::vector<int> &runs, const std::string &what) {
  // Both lists are taken by value, so sorting each run here changes only the copies. The runs list
  // is assumed to have one entry per element.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  size_t start = 0;
  while (start < runs.size()) {
    size_t end = start;
    while (end < runs.size() && runs[end] == runs[start]) ++end;
    std::sort(actual.begin() + start, actual.begin() + end);
    std::sort(expected.begin() + start, expected.begin() + end);
    for (size_t i = start; i < end; ++i) EXPECT_EQ(actual[i], expected[i]) << what << " position " << i;
    start = end;
  }
}

QVariant DoubleVariant(double d) {
  QVariant v = VariantOfType(QVT_R8);
  v.data.dblVal = d;
  return v;
}

// Reads the data of a variant array as a plain QVariant array.
const QVariant &Element(const QSafeArray *array, size_t i) { return static_cast<const QVariant *>(array->pvData)[i]; }

std::string ElementText(const QSafeArray *array, size_t i) {
  // A null string element reads as "(null)".
  return testing_support::AnsiFromWide(Element(array, i).data.bstrVal).value_or("(null)");
}

// ---- QSortStr -------------------------------------------------------------------------

TEST(QSortStr, SortsUtf16ElementsInEveryOrder) {
  int n = 0;
  for (const auto &c : kWideSortCases) {
    // Cases alternate between lower bounds 0 and 1.
    int32_t lowerBound = n++ % 2;  // 1-based arrays sort all their elements too
    QSafeArray *array = WideArray(c.input, lowerBound);
    std::string what = "case " + std::to_string(n) + " desc " + std::to_string(c.descending) + " ci " +
                       std::to_string(c.caseInsensitive) + " wide " + std::to_string(c.wide);
    EXPECT_EQ(QSortStr(&array, c.descending, c.caseInsensitive, c.wide), -1) << what;
    // No lock may remain after sorting.
    EXPECT_EQ(array->cLocks, 0u);
    ExpectSameRuns(WideElements(array), c.expected, c.runs, what);
    platform::ArrayDestroy(array);
  }
}

TEST(QSortStr, SortsByteStringElementsByteByByte) {
  int n = 0;
  for (const auto &c : kByteSortCases) {
    QSafeArray *array = ByteArray(c.input);
    std::string what = "case " + std::to_string(++n);
    // With the wide flag 0 the elements are compared as bytes.
    EXPECT_EQ(QSortStr(&array, c.descending, c.caseInsensitive, 0), -1) << what;
    ExpectSameRuns(ByteElements(array), c.expected, c.runs, what);
    platform::ArrayDestroy(array);
  }
}

TEST(QSortStr, MovesPointersWithoutCopyingStrings) {
  QSafeArray *array = WideArray({u"b", u"a"}, 0);
  void *a = Slot(array, 1);
  ASSERT_EQ(QSortStr(&array, 0, 0, 1), -1);
  // Slot 0 now holds the pointer that was in slot 1, so the sort swaps pointers and does not copy
  // text.
  EXPECT_EQ(Slot(array, 0), a);
  platform::ArrayDestroy(array);
}

TEST(QSortStr, RefusesWhatIsNotANonEmptyStringArray) {
  EXPECT_EQ(QSortStr(nullptr, 0, 0, 1), 0);
  QSafeArray *none = nullptr;
  EXPECT_EQ(QSortStr(&none, 0, 0, 1), 0);
  QSafeArray *empty = platform::ArrayCreateVector(QVT_BSTR, 0, 0);
  EXPECT_EQ(QSortStr(&empty, 0, 0, 1), 0);
  QSafeArray *longs = platform::ArrayCreateVector(QVT_I4, 0, 3);
  static_cast<int32_t *>(longs->pvData)[0] = 9;
  // A Long array is refused with 0 before anything is changed: its first element stays 9 and no
  // lock remains.
  EXPECT_EQ(QSortStr(&longs, 0, 0, 1), 0);
  EXPECT_EQ(longs->cLocks, 0u);
  EXPECT_EQ(static_cast<int32_t *>(longs->pvData)[0], 9);
  platform::ArrayDestroy(empty);
  platform::ArrayDestroy(longs);
}

// ---- QSort ------------------------------------------------------------------------------

TEST(QSort, SortsAStringArrayAndReturnsACopy) {
  QSafeArray *array = MakeStringArray({"pear", "Apple", "fig"}, 1);
  QVariant argument = HoldingArray(QVT_ARRAY | QVT_BSTR, array);
  QVariant result;
  // The fourth argument 1 makes the sort ignore case, so "Apple" comes before "fig". The return
  // value is the address of the result variant.
  ASSERT_EQ(QSort(&result, &argument, 0, 1), &result);
  ASSERT_EQ(result.vt, QVT_ARRAY | QVT_BSTR);
  // The result holds a separate array, while the argument's own array is sorted too.
  EXPECT_NE(result.data.parray, array);
  ByteList expected = {"Apple", "fig", "pear"};
  EXPECT_EQ(StoredStrings(array), expected);
  EXPECT_EQ(StoredStrings(result.data.parray), expected);
  platform::ClearVariant(&result);
  // By reference, the copy holds the same array by reference.
  QVariant byReference = VariantOfType(QVT_BYREF | QVT_ARRAY | QVT_BSTR);
  byReference.data.byref = &array;
  // Descending and case-sensitive: uppercase 'A' sorts below lowercase letters in byte order, so
  // "Apple" comes last.
  ASSERT_EQ(QSort(&result, &byReference, 1, 0)->vt, QVT_BYREF | QVT_ARRAY | QVT_BSTR);
  // By reference, the result keeps the same reference and does not get a new array.
  EXPECT_EQ(result.data.byref, &array);
  EXPECT_EQ(StoredStrings(array), (ByteList{"pear", "fig", "Apple"}));
  platform::ArrayDestroy(array);
}

TEST(QSort, SortsStringsOfAVariantArrayWithEmptyAndNullFirst) {
  const struct {
    uint16_t missing;
    int16_t descending;
    std::vector<std::string> expected;
  } cases[] = {
      {QVT_EMPTY, 0, {"(empty)", "a", "b", "c"}},
      {QVT_NULL, 0, {"(empty)", "a", "b", "c"}},
      {QVT_NULL, 1, {"c", "b", "a", "(empty)"}},
  };
  for (const auto &c : cases) {
    QSafeArray *array = VariantArray({StringVariant("c"), StringVariant("a"), VariantOfType(c.missing), StringVariant("b")});
    QVariant argument = HoldingArray(QVT_ARRAY | QVT_VARIANT, array);
    QVariant result;
    ASSERT_EQ(QSort(&result, &argument, c.descending, 0)->vt, QVT_ARRAY | QVT_VARIANT) << c.missing;
    std::vector<std::string> got;
    // Empty and Null elements sort first going up and last going down. A Null element comes back
    // as Empty, since only vt QVT_EMPTY reads "(empty)".
    for (size_t i = 0; i < 4; ++i)
      got.push_back(Element(array, i).vt == QVT_EMPTY ? "(empty)" : ElementText(array, i));
    EXPECT_EQ(got, c.expected) << "missing " << c.missing << " desc " << c.descending;
    platform::ClearVariant(&result);
    platform::ArrayDestroy(array);
  }
}

TEST(QSort, RefusesOtherElementsAndLeavesTheArrayAlone) {
  QVariant longValue = VariantOfType(QVT_I4);
  longValue.data.lVal = 5;
  QVariant nested = HoldingArray(QVT_ARRAY | QVT_BSTR, MakeStringArray({"x"}));
  const struct {
    const char *what;
    QVariant odd;
  } cases[] = {{"a Long", longValue}, {"an array of strings", nested}};
  for (const auto &c : cases) {
    // Each array gets its own copy of the odd element, so destroying the array does not free the
    // shared nested value.
    QVariant odd;
    platform::InitVariant(&odd);
    platform::CopyVariant(&odd, &c.odd);
    QSafeArray *array = VariantArray({StringVariant("b"), odd});
    QVariant argument = HoldingArray(QVT_ARRAY | QVT_VARIANT, array);
    QVariant result;
    // One element that is not a string, whether a Long or a nested array, makes QSort give Empty
    // and leave the array untouched and unlocked.
    EXPECT_EQ(QSort(&result, &argument, 0, 0)->vt, QVT_EMPTY) << c.what;
    EXPECT_EQ(ElementText(array, 0), "b") << c.what;
    EXPECT_EQ(array->cLocks, 0u);
    platform::ArrayDestroy(array);
  }
  // nested is cleared once, after every copy has gone with its array.
  platform::ClearVariant(&nested);
  QSafeArray *longs = platform::ArrayCreateVector(QVT_I4, 0, 2);
  QVariant longArray = HoldingArray(QVT_ARRAY | QVT_I4, longs);
  QVariant result;
  EXPECT_EQ(QSort(&result, &longArray, 0, 0)->vt, QVT_EMPTY);
  // A Long array and a null argument also give Empty.
  EXPECT_EQ(QSort(&result, nullptr, 0, 0)->vt, QVT_EMPTY);
  platform::ArrayDestroy(longs);
}

// ---- QSortVal -----------------------------------------------------------------------------

template <typename T, size_t N>
void ExpectTypedSort(uint16_t vt, const T (&values)[N], const T (&sorted)[N]) {
  // Each type is sorted in both directions, with lower bound 1, starting from the raw values
  // copied into the array's data.
  for (int16_t descending : {0, 1}) {
    QSafeArray *array = platform::ArrayCreateVector(vt, 1, N);
    std::memcpy(array->pvData, values, sizeof values);
    QVariant argument = HoldingArray(QVT_ARRAY | vt, array);
    QVariant result;
    ASSERT_EQ(QSortVal(&result, &argument, descending)->vt, QVT_ARRAY | vt) << vt;
    std::vector<T> got(static_cast<const T *>(array->pvData), static_cast<const T *>(array->pvData) + N);
    std::vector<T> want(sorted, sorted + N);
    // The descending order is the ascending table reversed, since equal values cannot be told
    // apart.
    if (descending) std::reverse(want.begin(), want.end());
    EXPECT_EQ(got, want) << "type " << vt << " desc " << descending;
    EXPECT_EQ(array->cLocks, 0u);
    platform::ClearVariant(&result);
    platform::ArrayDestroy(array);
  }
}

TEST(QSortVal, SortsEveryNumberTypeBySignedValue) {
  ExpectTypedSort<int16_t>(QVT_I2, kInt16Values, kInt16ValuesSorted);
  ExpectTypedSort<int32_t>(QVT_I4, kInt32Values, kInt32ValuesSorted);
  ExpectTypedSort<float>(QVT_R4, kSingleValues, kSingleValuesSorted);
  ExpectTypedSort<double>(QVT_R8, kDoubleValues, kDoubleValuesSorted);
  // Dates sort as the doubles they are stored as.
  ExpectTypedSort<double>(QVT_DATE, kDateValues, kDateValuesSorted);
}

TEST(QSortVal, NaNsDoNotDisturbTheOrderOfNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {3, nan, 1, nan, 2, -1};
  QSafeArray *array = platform::ArrayCreateVector(QVT_R8, 0, 6);
  std::memcpy(array->pvData, values, sizeof values);
  QVariant argument = HoldingArray(QVT_ARRAY | QVT_R8, array);
  QVariant result;
  ASSERT_EQ(QSortVal(&result, &argument, 0)->vt, QVT_ARRAY | QVT_R8);
  std::vector<double> numbers;
  for (size_t i = 0; i < 6; ++i) {
    double d = static_cast<const double *>(array->pvData)[i];
    // Where the NaNs land is left open, so only the order of the real numbers is checked.
    if (!std::isnan(d)) numbers.push_back(d);
  }
  EXPECT_EQ(numbers, (std::vector<double>{-1, 1, 2, 3}));
  platform::ClearVariant(&result);
  platform::ArrayDestroy(array);
}

TEST(QSortVal, SortsAVariantArrayOfOneNumberType) {
  QSafeArray *array = VariantArray({DoubleVariant(3.5), VariantOfType(QVT_EMPTY), DoubleVariant(1.25)});
  QVariant argument = HoldingArray(QVT_ARRAY | QVT_VARIANT, array);
  QVariant result;
  ASSERT_EQ(QSortVal(&result, &argument, 0)->vt, QVT_ARRAY | QVT_VARIANT);
  const double expected[] = {0, 1.25, 3.5};
  for (size_t i = 0; i < 3; ++i) {
    // The Empty element becomes an R8 zero and sorts first, so every element comes back as R8.
    EXPECT_EQ(Element(array, i).vt, QVT_R8) << i;
    EXPECT_EQ(Element(array, i).data.dblVal, expected[i]) << i;
  }
  platform::ClearVariant(&result);
  platform::ArrayDestroy(array);
}

TEST(QSortVal, LeavesMixedOrOtherArraysAlone) {
  QVariant longValue = VariantOfType(QVT_I4);
  longValue.data.lVal = 1;
  QSafeArray *mixed = VariantArray({DoubleVariant(2), longValue});
  QSafeArray *blanks = VariantArray({VariantOfType(QVT_NULL), VariantOfType(QVT_EMPTY)});
  QSafeArray *strings = MakeStringArray({"b", "a"});
  QVariant mixedVariant = HoldingArray(QVT_ARRAY | QVT_VARIANT, mixed);
  QVariant blankVariant = HoldingArray(QVT_ARRAY | QVT_VARIANT, blanks);
  QVariant stringVariant = HoldingArray(QVT_ARRAY | QVT_BSTR, strings);
  QVariant result;
  // Mixed number types give Empty, and the array is left untouched and unlocked.
  EXPECT_EQ(QSortVal(&result, &mixedVariant, 0)->vt, QVT_EMPTY);
  EXPECT_EQ(Element(mixed, 0).data.dblVal, 2);
  EXPECT_EQ(mixed->cLocks, 0u);
  // Nothing to sort: the copy comes back and the elements stay as they were.
  ASSERT_EQ(QSortVal(&result, &blankVariant, 0)->vt, QVT_ARRAY | QVT_VARIANT);
  EXPECT_EQ(Element(blanks, 0).vt, QVT_NULL);
  platform::ClearVariant(&result);
  // String arrays are refused by QSortVal, and their order is kept.
  EXPECT_EQ(QSortVal(&result, &stringVariant, 0)->vt, QVT_EMPTY);
  EXPECT_EQ(StoredStrings(strings), (ByteList{"b", "a"}));
  EXPECT_EQ(QSortVal(&result, nullptr, 0)->vt, QVT_EMPTY);
  platform::ArrayDestroy(mixed);
  platform::ArrayDestroy(blanks);
  platform::ArrayDestroy(strings);
}

}  // namespace
