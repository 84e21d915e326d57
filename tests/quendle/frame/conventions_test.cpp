/*
 * Checks small conventions of the library's exported functions: length-prefixed byte strings,
 * filling, slicing in place, checking a variant's type word, counting elements, stripping a quote,
 * calling back with automation strings, and the last system error. Boolean answers follow the -1
 * for true, 0 for false convention. OwnedString supplies a byte string that the test owns, and
 * Take turns a returned string into a std::string.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/bytestring_support.h"
#include "platform/automation.h"
#include "quendle.h"

using testing_support::OwnedString;
using testing_support::Take;

TEST(SysLen, ReadsTheLengthPrefixNotTheTerminator) {
  // The length comes from the prefix, so the embedded NUL in "ab\0cd" still counts and gives 5.
  EXPECT_EQ(SysLen(nullptr), 0);
  OwnedString withZero(std::string("ab\0cd", 5));
  EXPECT_EQ(SysLen(withZero.handle), 5);
  OwnedString empty{std::string()};
  EXPECT_EQ(SysLen(empty.handle), 0);
}

TEST(AllocString, FillsOnlyWithAsciiValues) {
  // A zero or negative length gives null instead of an empty string.
  EXPECT_EQ(AllocString(0, 65), nullptr);
  EXPECT_EQ(AllocString(-3, 65), nullptr);
  EXPECT_EQ(Take(AllocString(6, 65)), "AAAAAA");
  EXPECT_EQ(Take(AllocString(1, 127)), "\x7f");
  // Fill 0 and 128..255 leave the content unspecified; only the length is defined.
  EXPECT_EQ(Take(AllocString(3, 0)).size(), 3u);
  EXPECT_EQ(Take(AllocString(3, 200)).size(), 3u);
}

TEST(SliceLeft, RemovesLeadingBytesOrRefuses) {
  struct Case {
    int32_t count;
    int32_t result;
    std::string left;
  } cases[] = {
      {2, -1, std::string("c\0ef", 4)},
      {5, -1, "f"},
      {6, 0, std::string("ab""c\0ef", 6)},
      {7, 0, std::string("ab""c\0ef", 6)},
      {0, 0, std::string("ab""c\0ef", 6)},
      {-1, 0, std::string("ab""c\0ef", 6)},
  };
  for (const auto &c : cases) {
    OwnedString str(std::string("ab""c\0ef", 6));
    EXPECT_EQ(SliceLeft(&str.handle, c.count), c.result) << "count " << c.count;
    EXPECT_EQ(str.Bytes(), c.left) << "count " << c.count;
  }
  // Both a null handle pointer and a null string give 0, and the string stays null.
  EXPECT_EQ(SliceLeft(nullptr, 1), 0);
  ByteString null = nullptr;
  EXPECT_EQ(SliceLeft(&null, 1), 0);
  EXPECT_EQ(null, nullptr);
}

namespace {
// Zero-fills the whole variant so that only the type word differs between cases.
QVariant MakeVariant(uint16_t type) {
  QVariant v;
  std::memset(&v, 0, sizeof v);
  v.vt = type;
  return v;
}
}  // namespace

TEST(IsValidVariant, ChecksTheTypeWord) {
  // A null variant pointer counts as valid.
  EXPECT_EQ(IsValidVariant(nullptr), -1);
  struct Case {
    uint16_t type;
    int16_t valid;
  } cases[] = {{QVT_I4, -1},    {0x2008, -1}, {0x400C, -1}, {72, -1}, {0x9003, -1},
               {73, 0},         {0x0100, 0},  {0x0803, 0},  {0x20FF, 0}};
  for (const auto &c : cases) {
    QVariant v = MakeVariant(c.type);
    EXPECT_EQ(IsValidVariant(&v), c.valid) << std::hex << c.type;
  }
}

TEST(ElementCount, CountsTheArrayHeldDirectlyOrByReference) {
  // Only the dimension count, element size and element count are set, which is all ElementCount
  // needs.
  QSafeArray descriptor{};
  descriptor.cDims = 1;
  descriptor.cbElements = 4;
  descriptor.rgsabound[0].cElements = 10;
  QSafeArray *array = &descriptor;

  QVariant direct = MakeVariant(QVT_ARRAY | QVT_I4);
  direct.data.parray = array;
  EXPECT_EQ(ElementCount(&direct), 10);

  QVariant byRef = MakeVariant(QVT_ARRAY | QVT_BYREF | QVT_I4);
  byRef.data.byref = &array;
  EXPECT_EQ(ElementCount(&byRef), 10);

  QVariant nullRef = MakeVariant(QVT_ARRAY | QVT_BYREF | QVT_I4);
  EXPECT_EQ(ElementCount(&nullRef), 0);
  QVariant number = MakeVariant(QVT_I4);
  EXPECT_EQ(ElementCount(&number), 0);
  QVariant invalid = MakeVariant(0x0100 | QVT_ARRAY);
  invalid.data.parray = array;
  // A type word that fails the validity check gives 0 even though a real array is attached.
  EXPECT_EQ(ElementCount(&invalid), 0);
  EXPECT_EQ(ElementCount(nullptr), 0);
}

TEST(Crash, StripsOneLeadingQuoteInPlace) {
  OwnedString quoted(std::string("\"abc"));
  // The quote is removed by moving the bytes down inside the same string.
  EXPECT_EQ(Take(Crash(&quoted.handle)), "abc");
  // The recorded length stays 4, so the freed last byte becomes a NUL.
  EXPECT_EQ(quoted.Bytes(), std::string("abc\0", 4)) << "recorded length stays 4";

  OwnedString plain(std::string("a\"bc"));
  // A quote anywhere but first is left alone.
  EXPECT_EQ(Take(Crash(&plain.handle)), "a\"bc");
  EXPECT_EQ(plain.Bytes(), "a\"bc");

  ByteString null = nullptr;
  EXPECT_EQ(Crash(&null), nullptr);
}

namespace {
std::vector<std::u16string> gFooArguments;
// Copies each string, using its length, into gFooArguments while the callback runs, so the checks
// afterwards read the vector instead of Foo's strings.
void QCALL RecordFooArguments(QOleChar *first, QOleChar *second) {
  for (QOleChar *s : {first, second}) {
    gFooArguments.emplace_back(reinterpret_cast<const char16_t *>(s), platform::WideStringLength(s));
  }
}
}  // namespace

TEST(Foo, CallsBackOnceWithTwoAutomationStrings) {
  gFooArguments.clear();
  Foo(RecordFooArguments);
  // Two entries means exactly one call with two strings.
  ASSERT_EQ(gFooArguments.size(), 2u);
  EXPECT_EQ(gFooArguments[0], u"Oh hai!");
  EXPECT_EQ(gFooArguments[1], u"I can haz BSTR?");
}

TEST(GetError, ReportsTheLastSystemError) {
  // A missing module handle fails the platform's file-name lookup.
  EXPECT_EQ(GetAppFileName(0x10), nullptr);
  EXPECT_EQ(GetError(), 126u) << "the module-not-found code";
}
