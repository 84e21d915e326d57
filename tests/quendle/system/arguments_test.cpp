/*
 * Checks how a text is cut into a base-one list of BSTRs held in a QVariant, either at spaces and
 * commas or at query separators, and how ArgFound and ArgVal look up a piece of that list by name.
 * Element and Pieces read a list back through the platform array calls and turn its wide
 * characters into narrow strings for comparison. List gives each test a variant that is set up
 * before use and cleared at scope end. Further tests cover lists held by reference, non-string
 * variants and pieces too long to examine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/automation.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "quendle/platform/automation_helpers.h"

namespace {

using testing_support::Take;

// A list variant as a host keeps it, cleared at scope end.
struct List {
  QVariant variant;
  List() { platform::InitVariant(&variant); }
  ~List() { platform::ClearVariant(&variant); }
  // Copying is disabled so that each variant is cleared exactly once.
  List(const List &) = delete;
  List &operator=(const List &) = delete;
};

std::string Element(const QVariant &list, int32_t index) {
  QOleChar *element = nullptr;
  // A failed read yields a marker string, so a missing element shows up as a mismatch instead of a
  // crash.
  if (platform::ArrayGetElement(list.data.parray, &index, &element) != platform::kOk) return "<missing>";
  std::string text;
  // Each wide character is narrowed by a plain cast, which holds only for the ASCII texts these
  // tests use.
  for (uint32_t i = 0; i < platform::WideStringLength(element); ++i) text += static_cast<char>(element[i]);
  platform::FreeString(element);
  return text;
}

std::vector<std::string> Pieces(const QVariant &list) {
  // If the bound calls fail, upper stays below lower and the loop reads nothing.
  int32_t lower = 0, upper = -1;
  platform::ArrayGetLBound(list.data.parray, 1, &lower);
  platform::ArrayGetUBound(list.data.parray, 1, &upper);
  std::vector<std::string> pieces;
  for (int32_t i = lower; i <= upper; ++i) pieces.push_back(Element(list, i));
  return pieces;
}

TEST(GetArgs, CutsAtRunsOfSpacesAndCommasIntoABaseOneList) {
  struct Case {
    const char *text;
    int32_t count;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a=1, b=2 c", 3, {"a=1", "b=2", "c"}},
      {" , ", 1, {""}},
      {"x=5", 1, {"x=5"}},
      {",,a,,b,,", 2, {"a", "b"}},
      {"\"a b\"", 2, {"\"a", "b\""}},
  };
  for (const Case &c : cases) {
    List list;
    EXPECT_EQ(GetArgs(c.text, &list.variant), c.count) << c.text;
    ASSERT_EQ(list.variant.vt, QVT_ARRAY | QVT_BSTR) << c.text;
    int32_t lower = -1;
    platform::ArrayGetLBound(list.variant.data.parray, 1, &lower);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(Pieces(list.variant), c.pieces) << c.text;
  }
}

TEST(GetArgs, EmptyTextLeavesTheListAlone) {
  List list;
  list.variant.vt = QVT_I4;
  list.variant.data.lVal = 42;
  EXPECT_EQ(GetArgs("", &list.variant), 0);
  EXPECT_EQ(GetArgs(nullptr, &list.variant), 0);
  // Empty or null text returns 0 before touching the variant, so its earlier integer content stays
  // as it was.
  EXPECT_EQ(list.variant.vt, QVT_I4);
  EXPECT_EQ(list.variant.data.lVal, 42);
  EXPECT_EQ(GetArgs("a=1", nullptr), 0);
}

TEST(GetCGIArgs, CutsAQueryAtQuestionMarksAndAmpersands) {
  struct Case {
    const char *text;
    int32_t count;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"page.cgi?name=Ann&age=3", 3, {"page.cgi", "name=Ann", "age=3"}},
      {"?&&", 1, {""}},
      {"q=a%20b+c", 1, {"q=a%20b+c"}},
      {"a=1 b=2,c", 1, {"a=1 b=2,c"}},
  };
  for (const Case &c : cases) {
    List list;
    EXPECT_EQ(GetCGIArgs(c.text, &list.variant), c.count) << c.text;
    EXPECT_EQ(Pieces(list.variant), c.pieces) << c.text;
  }
}

TEST(ArgLookup, FindsWholeNamesOnly) {
  List list;
  // The seven pieces are "a=1", "b=2", "c", "col=red", "k=", "k2=a=b" and "Name=Ann".
  ASSERT_EQ(GetArgs("a=1, b=2 c col=red k= k2=a=b Name=Ann", &list.variant), 7);
  struct Case {
    const char *name;
    int16_t ignoreCase;
    int16_t found;
    const char *value;  // null: the null handle
  };
  const Case cases[] = {
      {"b", 0, 1, "2"},       {"a", 0, 1, "1"},        {"c", 0, 0, nullptr},    {"B", 0, 0, nullptr},
      {"B", 1, 1, "2"},       {"colour", 0, 0, nullptr}, {"col", 0, 1, "red"},   {"co", 0, 0, nullptr},
      {"k", 0, 1, nullptr},   {"k2", 0, 1, "a=b"},     {"name", 1, 1, "Ann"},    {"name", 0, 0, nullptr},
      {"", 0, 0, nullptr},    {nullptr, 1, 0, nullptr}, {"Name", 0, 1, "Ann"},   {"=", 0, 0, nullptr},
  };
  for (const Case &c : cases) {
    const char *shown = c.name ? c.name : "(null)";
    EXPECT_EQ(ArgFound(&list.variant, c.name, c.ignoreCase), c.found) << shown;
    ByteString value = ArgVal(&list.variant, c.name, c.ignoreCase);
    if (c.value)
      EXPECT_EQ(Take(value), c.value) << shown;
    else
      EXPECT_EQ(value, nullptr) << shown << ": " << Take(value);
  }
}

TEST(ArgLookup, LastPieceAndSinglePieceLists) {
  List two, one;
  GetArgs("a=1 b=2", &two.variant);
  GetArgs("x=5", &one.variant);
  // The name sought is in the last piece or the only piece, so the search must reach the final
  // element.
  EXPECT_EQ(Take(ArgVal(&two.variant, "b", 0)), "2");
  EXPECT_EQ(Take(ArgVal(&one.variant, "x", 0)), "5");
}

TEST(ArgLookup, ListsHeldByReferenceAreFollowed) {
  List list;
  GetArgs("a=1", &list.variant);
  QVariant byRef;
  platform::InitVariant(&byRef);
  byRef.vt = QVT_ARRAY | QVT_BSTR | QVT_BYREF;
  // The reference points at the List's array pointer; the List keeps ownership and clears the
  // array at scope end, so byRef is never cleared.
  byRef.data.byref = &list.variant.data.parray;
  EXPECT_EQ(ArgFound(&byRef, "a", 0), 1);
  EXPECT_EQ(Take(ArgVal(&byRef, "a", 0)), "1");
  QSafeArray *none = nullptr;
  byRef.data.byref = &none;
  EXPECT_EQ(ArgFound(&byRef, "a", 0), 0);
  byRef.data.byref = nullptr;
  // Both a null array behind the reference and a null reference give 0.
  EXPECT_EQ(ArgFound(&byRef, "a", 0), 0);
}

TEST(ArgLookup, WhatIsNoStringListIsEmpty) {
  EXPECT_EQ(ArgFound(nullptr, "a", 0), 0);
  EXPECT_EQ(ArgVal(nullptr, "a", 0), nullptr);
  QVariant number;
  platform::InitVariant(&number);
  number.vt = QVT_I4;
  number.data.lVal = 7;
  EXPECT_EQ(ArgFound(&number, "a", 0), 0);
  // An array of numbers: its elements are no texts and are never read as such.
  QVariant numbers;
  platform::InitVariant(&numbers);
  numbers.vt = QVT_ARRAY | QVT_I4;
  numbers.data.parray = platform::ArrayCreateVector(QVT_I4, 0, 3);
  ASSERT_NE(numbers.data.parray, nullptr);
  EXPECT_EQ(ArgFound(&numbers, "a", 0), 0);
  platform::ClearVariant(&numbers);
  // A negative lower bound and an empty array count as empty lists.
  QVariant negative;
  platform::InitVariant(&negative);
  negative.vt = QVT_ARRAY | QVT_BSTR;
  // The element at index 0 holds "a=1", yet the lookup still reports nothing, because the lower
  // bound is -1.
  negative.data.parray = platform::ArrayCreateVector(QVT_BSTR, -1, 2);
  int32_t index = 0;
  QOleChar *text = platform_test::MakeWide(u"a=1");
  platform::ArrayPutElement(negative.data.parray, &index, text);
  platform::FreeString(text);
  EXPECT_EQ(ArgFound(&negative, "a", 0), 0);
  platform::ClearVariant(&negative);
  QVariant empty;
  platform::InitVariant(&empty);
  empty.vt = QVT_ARRAY | QVT_BSTR;
  empty.data.parray = platform::ArrayCreateVector(QVT_BSTR, 1, 0);
  EXPECT_EQ(ArgFound(&empty, "a", 0), 0);
  platform::ClearVariant(&empty);
}

TEST(ArgLookup, ElementsBeyondTheBufferAreNotExamined) {
  struct Case {
    size_t valueLength;
    int16_t found;
  };
  // "n=" plus the value: 2047 characters fit the 2048-byte buffer with its terminator.
  const Case cases[] = {{2045, 1}, {2046, 0}, {100000, 0}};
  for (const Case &c : cases) {
    // At 2046 the piece is 2048 characters long. If it were cut to fit the buffer, "n=" would
    // still match, so the 0 expected here shows the element is skipped rather than truncated.
    std::string piece = "n=" + std::string(c.valueLength, 'v');
    List list;
    ASSERT_EQ(GetCGIArgs(piece.c_str(), &list.variant), 1);
    EXPECT_EQ(ArgFound(&list.variant, "n", 0), c.found) << piece.size();
  }
}

TEST(CommandLine, IsTheProcessesOwn) {
  std::string line = Take(CommandLine());
#ifdef _WIN32
  EXPECT_EQ(line, GetCommandLineA());
#else
  FILE *in = std::fopen("/proc/self/cmdline", "rb");
  ASSERT_NE(in, nullptr);
  // The zero-filled buffer and the read of one byte less than its size leave room for a
  // terminator. The file separates arguments with zero bytes, so strlen sees only the program
  // path.
  char first[4096] = "";
  size_t got = std::fread(first, 1, sizeof first - 1, in);
  std::fclose(in);
  ASSERT_GT(got, 0u);
  // The program's own path comes first; it has no blank, so it stands unquoted.
  EXPECT_EQ(line.compare(0, std::strlen(first), first), 0) << line;
#endif
}

}  // namespace
