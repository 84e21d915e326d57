// Array utilities: counts, joining, and single strings between ANSI bytes and
// UTF-16; small fixtures of the rules.
#include <gtest/gtest.h>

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
using testing_support::StringVariant;
using testing_support::VariantArray;
using testing_support::VariantOfType;
using testing_support::Take;

using ByteList = std::vector<std::optional<std::string>>;

// ---- counts ---------------------------------------------------------------------------

TEST(ArrayCounts, ReportDimensionsAndElementsOfTheHeldArray) {
  // A two-dimension array built by hand with 4-byte elements, whose first bound entry counts 4 and
  // whose second counts 3.
  QSafeArray *grid = nullptr;
  ASSERT_EQ(platform::ArrayAllocDescriptor(2, &grid), platform::kOk);
  grid->cbElements = 4;
  grid->rgsabound[0] = {4, 0};
  grid->rgsabound[1] = {3, 0};
  // GetArrayCount reports 4, the count in the first bound entry, not all 12 elements.
  ASSERT_EQ(platform::ArrayAllocData(grid), platform::kOk);
  // A 10-element vector of Longs with lower bound 1.
  QSafeArray *ten = platform::ArrayCreateVector(QVT_I4, 1, 10);
  QVariant gridVariant = HoldingArray(QVT_ARRAY | QVT_I4, grid);
  QVariant tenVariant = HoldingArray(QVT_ARRAY | QVT_I4, ten);
  QVariant byReference = VariantOfType(QVT_BYREF | QVT_ARRAY | QVT_I4);
  // By reference, the variant holds the address of the array pointer, and both queries read
  // through it.
  byReference.data.byref = &ten;
  QVariant nullReference = VariantOfType(QVT_BYREF | QVT_ARRAY | QVT_I4);
  QVariant longValue = VariantOfType(QVT_I4);
  longValue.data.lVal = 12;
  const struct {
    const char *what;
    const QVariant *variant;
    int32_t dimensions, count;
  } cases[] = {
      {"3 x 4", &gridVariant, 2, 4},     {"10 elements", &tenVariant, 1, 10},
      {"by reference", &byReference, 1, 10}, {"null reference", &nullReference, 0, 0},
      {"Long", &longValue, 0, 0},         {"null", nullptr, 0, 0},
  };
  // A null variant pointer, a null reference and a non-array value all give 0 for both queries.
  for (const auto &c : cases) {
    EXPECT_EQ(GetArrayDimensions(c.variant), c.dimensions) << c.what;
    EXPECT_EQ(GetArrayCount(c.variant), c.count) << c.what;
  }
  platform::ArrayDestroy(grid);
  platform::ArrayDestroy(ten);
}

// ---- Join --------------------------------------------------------------------------------

TEST(Join, JoinsStringsWithTheDelimiter) {
  const struct {
    ByteList elements;
    int32_t lowerBound;
    const char *delimiter;
    int16_t skipEmpty;
    const char *expected;
  } cases[] = {
      {{"a", "b", "c"}, 0, ",", 0, "a,b,c"},
      {{"a", "b", "c"}, 1, nullptr, 0, "a b c"},
      {{"a", "b", "c"}, 0, "", 0, "abc"},
      {{"", "a", "", "b"}, 0, ",", 1, "a,b"},
      {{"", "a", "", "b"}, 0, ",", 0, ",a,,b"},
      {{std::nullopt, "a", std::nullopt}, 1, "--", 0, "a"},
      {{"x"}, 0, ";", 0, "x"},
  };
  for (const auto &c : cases) {
    QSafeArray *array = MakeStringArray(c.elements, c.lowerBound);
    QVariant argument = HoldingArray(QVT_ARRAY | QVT_BSTR, array);
    ByteString joined = Join(&argument, c.delimiter, c.skipEmpty);
    // A one-dimension string array with elements always gives a string, never null.
    EXPECT_NE(joined, nullptr) << c.expected;
    EXPECT_EQ(Take(joined), c.expected);
    platform::ArrayDestroy(array);
  }
}

TEST(Join, TakesOnlyTheStringsOfAVariantArray) {
  QVariant longValue = VariantOfType(QVT_I4);
  longValue.data.lVal = 7;
  // Only string elements take part, so the Long 7 and the Empty element are dropped, giving "a+b".
  QSafeArray *array = VariantArray({StringVariant("a"), longValue, VariantOfType(QVT_EMPTY), StringVariant("b")});
  QVariant argument = HoldingArray(QVT_ARRAY | QVT_VARIANT, array);
  EXPECT_EQ(Take(Join(&argument, "+", 0)), "a+b");
  platform::ArrayDestroy(array);
}

TEST(Join, RefusesOtherShapesAndJoinsNothingForOtherVariants) {
  QSafeArray *grid = nullptr;
  ASSERT_EQ(platform::ArrayAllocDescriptor(2, &grid), platform::kOk);
  grid->fFeatures = QFADF_BSTR;
  grid->cbElements = sizeof(void *);
  grid->rgsabound[0] = {2, 0};
  grid->rgsabound[1] = {2, 0};
  ASSERT_EQ(platform::ArrayAllocData(grid), platform::kOk);
  QVariant gridVariant = HoldingArray(QVT_ARRAY | QVT_BSTR, grid);
  // Two dimensions, a zero-length vector, an Empty value and a null pointer give null. A Long
  // value instead gives an empty string, as the end of this test shows.
  EXPECT_EQ(Join(&gridVariant, ",", 0), nullptr);
  QSafeArray *empty = platform::ArrayCreateVector(QVT_BSTR, 0, 0);
  QVariant emptyVariant = HoldingArray(QVT_ARRAY | QVT_BSTR, empty);
  EXPECT_EQ(Join(&emptyVariant, ",", 0), nullptr);
  QVariant emptyValue = VariantOfType(QVT_EMPTY);
  EXPECT_EQ(Join(&emptyValue, ",", 0), nullptr);
  EXPECT_EQ(Join(nullptr, ",", 0), nullptr);
  QVariant longValue = VariantOfType(QVT_I4);
  ByteString nothing = Join(&longValue, ",", 0);
  EXPECT_NE(nothing, nullptr);
  EXPECT_EQ(Take(nothing), "");
  platform::ArrayDestroy(grid);
  platform::ArrayDestroy(empty);
}

// ---- AToB and BToA ---------------------------------------------------------------------------

TEST(AnsiAndWideStrings, ConvertWholeOrRefuseAShorterLimit) {
  const struct {
    int32_t limit;
    bool whole;
  } cases[] = {{0, true}, {-4, true}, {1, false}, {3, false}, {5, false}, {6, true}, {100, true}};
  for (const auto &c : cases) {
    QOleChar *wide = AToB("hello", c.limit);
    EXPECT_EQ(wide != nullptr, c.whole) << "AToB limit " << c.limit;
    if (wide) {
      EXPECT_EQ(testing_support::AnsiFromWide(wide), "hello");
    }
    platform::FreeString(wide);
  }
  const struct {
    int32_t limit;
    bool whole;
  } back[] = {{0, true}, {-1, true}, {1, false}, {3, false}, {4, false}, {5, true}, {6, true}};
  QOleChar *hello = testing_support::WideFromAnsi(std::string("hello"));
  for (const auto &c : back) {
    ByteString bytes = BToA(hello, c.limit);
    EXPECT_EQ(bytes != nullptr, c.whole) << "BToA limit " << c.limit;
    if (bytes) {
      EXPECT_EQ(Take(bytes), "hello");
    }
  }
  platform::FreeString(hello);
  // Null converts to null, but an empty string converts to an empty string in both directions.
  EXPECT_EQ(AToB(nullptr, 0), nullptr);
  EXPECT_EQ(BToA(nullptr, 0), nullptr);
  QOleChar *empty = AToB("", 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(platform::WideStringLength(empty), 0u);
  ByteString emptyBack = BToA(empty, 0);
  EXPECT_NE(emptyBack, nullptr);
  EXPECT_EQ(Take(emptyBack), "");
  platform::FreeString(empty);
}

TEST(AnsiAndWideStrings, ConvertThroughTheAnsiCodePage) {
  QOleChar *wide = AToB("caf\xe9", 0);
  ASSERT_NE(wide, nullptr);
  // The byte 0xE9 maps to U+00E9 through the ANSI code page and comes back as the same byte.
  EXPECT_EQ(wide[3], 0x00E9);
  EXPECT_EQ(Take(BToA(wide, 0)), "caf\xe9");
  platform::FreeString(wide);
}

}  // namespace
