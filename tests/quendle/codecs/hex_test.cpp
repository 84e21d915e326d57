/*
 * Tests the hex writers and readers against fixed case tables and against the rows expanded from
 * hex_cases.inc. Random round trips then also cover the base and binary converters. Written
 * results come back as ByteString handles and are compared through Take. ExactText places a text
 * in a block of exactly its size, so each reader is held to the text's own end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codecs/hex.h"
#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"

namespace {

#include "hex_cases.inc"

using testing_support::Bytes;
using testing_support::ExactText;
using testing_support::OwnedString;
using testing_support::Take;

// ---- writers ----------------------------------------------------------------------

TEST(HexWriters, WriteFixedWidthUpperCaseDigits) {
  struct Case {
    const char *what;
    ByteString result;
    const char *expected;
  };
  // CharToHex keeps the low 8 bits (0x1A0 gives "A0") and IntToHex the low 16. LongToHex truncates
  // toward zero, so -3.99 becomes -3, which is "FFFFFFFD". Out-of-range inputs differ: 4294967296
  // gives "0", while -4294967296, -1e30 and NaN give eight zeros.
  const Case cases[] = {
      {"CharToHex(255)", CharToHex(255), "FF"},
      {"CharToHex(-1)", CharToHex(-1), "FF"},
      {"CharToHex(0x1A0)", CharToHex(0x1A0), "A0"},
      {"CharToHex(0)", CharToHex(0), "00"},
      {"IntToHex(4660)", IntToHex(4660), "1234"},
      {"IntToHex(10)", IntToHex(10), "000A"},
      {"IntToHex(-1)", IntToHex(-1), "FFFF"},
      {"LongToHex(255)", LongToHex(255), "000000FF"},
      {"LongToHex(4294967295)", LongToHex(4294967295.0), "FFFFFFFF"},
      {"LongToHex(4294967296)", LongToHex(4294967296.0), "0"},
      {"LongToHex(-1)", LongToHex(-1), "FFFFFFFF"},
      {"LongToHex(3.99)", LongToHex(3.99), "00000003"},
      {"LongToHex(-3.99)", LongToHex(-3.99), "FFFFFFFD"},
      {"LongToHex(-4294967296)", LongToHex(-4294967296.0), "00000000"},
      {"LongToHex(-1e30)", LongToHex(-1e30), "00000000"},
      {"LongToHex(NaN)", LongToHex(std::nan("")), "00000000"},
  };
  for (const Case &c : cases) EXPECT_EQ(Take(c.result), c.expected) << c.what;
}

TEST(HexWriters, StrToHexWritesPairsWithOptionalLineBreaks) {
  OwnedString bytes(Bytes({0x00, 0x01, 0xFE, 0xFF}));
  struct Case {
    int32_t length;
    int16_t line;
    std::string expected;
  };
  const Case cases[] = {
      {4, 0, "0001FEFF"},
      {4, 2, "0001\r\nFEFF"},
      {4, 1, "00\r\n01\r\nFE\r\nFF"},
      {4, 3, "0001FE\r\nFF"},
      {4, 4, "0001FEFF"},
      {4, 9, "0001FEFF"},
      {4, -5, "0001FEFF"},
      {0, 0, "0001FEFF"},  // the length comes from the ByteString's prefix
      {2, 0, "0001"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Take(StrToHex(bytes.handle, c.length, c.line)), c.expected) << c.length << "/" << c.line;
  }
  // A null handle, a negative length and an empty string each give no result.
  EXPECT_EQ(StrToHex(nullptr, 4, 0), nullptr);
  EXPECT_EQ(StrToHex(bytes.handle, -1, 0), nullptr);
  OwnedString empty(std::string{});
  EXPECT_EQ(StrToHex(empty.handle, 0, 0), nullptr);
}

TEST(HexWriters, StrToHexAgreesWithPythonOnLongerBytes) {
  struct Case {
    const char *bytes;
    size_t length;
    int16_t line;
    const char *expected;
    size_t expectedLength;
  };
  // Each expanded row gives the bytes, their count, the line width, and the expected text with its
  // length.
  const Case cases[] = {QUENDLE_STRTOHEX_CASES};
  for (const Case &c : cases) {
    // The bytes alone in a block of exactly their size: only the length bounds the read.
    std::unique_ptr<char[]> exact(new char[c.length]);
    std::memcpy(exact.get(), c.bytes, c.length);
    EXPECT_EQ(Take(StrToHex(exact.get(), static_cast<int32_t>(c.length), c.line)),
              std::string(c.expected, c.expectedLength))
        << c.length << " bytes, line " << c.line;
  }
}

TEST(HexWriters, StringToHexStopsAtTheFirstZeroByte) {
  // The literal ends at its embedded zero, so only "AB" is written. Empty and null input give no
  // result.
  EXPECT_EQ(Take(StringToHex("AB\0C")), "4142");
  EXPECT_EQ(Take(StringToHex("\xff")), "FF");
  EXPECT_EQ(StringToHex(""), nullptr);
  EXPECT_EQ(StringToHex(nullptr), nullptr);
}

// ---- readers ------------------------------------------------------------------------

TEST(HexReaders, HexToCharReadsAtMostTwoCharacters) {
  struct Case {
    const char *text;
    int expected;
  };
  // Only the first two characters after a 0x, 0X, &h or &H prefix count. So " 41" gives 0x04 and
  // "123" gives 0x12. "4G" gives 4, but "G4" gives 0 because the G comes first.
  const Case cases[] = {
      {"41", 0x41},  {"&h41", 0x41}, {"0X41", 0x41}, {"&H41", 0x41}, {"0x41", 0x41},
      {" 41", 0x04}, {"\t4", 0x04},  {"4G", 0x04},   {"G4", 0},      {"123", 0x12},
      {"f", 0x0F},   {"G", 0},       {"", 0},        {"0x", 0},      {"&h", 0},
      {"ff", 0xFF},  {"  ", 0},      {"0x0x", 0},    {"\xC1\xC2", 0}, {"1 ", 0x01},
  };
  for (const Case &c : cases) EXPECT_EQ(HexToChar(ExactText(c.text).get()), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(HexToChar(nullptr), 0);
}

TEST(HexReaders, HexToIntReadsOneToFourCharacters) {
  struct Case {
    const char *text;
    int expected;
  };
  // Five or more characters give 0. A non-digit need not end the read: "1G2" gives 256, "12G4"
  // gives 0x1200 and "A 12" gives 0x0A12, yet " 1" gives 0.
  const Case cases[] = {
      {"ABC", 2748},  {"ABCD", 43981}, {"12345", 0}, {"&hFFFF", 65535}, {"0x1", 1},
      {"1", 1},       {"G1", 0},       {"", 0},      {"0x", 0},         {" 1", 0},
      {"1G", 1},      {"1G2", 256},    {"12G4", 0x1200}, {"A 12", 0x0A12}, {"10x", 256},
      {"FF", 255},
  };
  for (const Case &c : cases) EXPECT_EQ(HexToInt(ExactText(c.text).get()), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(HexToInt(nullptr), 0);
}

TEST(HexReaders, HexToLongNeedsOneToEightValidDigits) {
  struct Case {
    const char *text;
    double expected;
  };
  // Every character after the prefix must be a digit, with one to eight of them, or the result is
  // 0. "0x80000000" giving 2147483648 shows the value is read unsigned.
  const Case cases[] = {
      {"FFFFFFFF", 4294967295.0}, {"&h10", 16.0}, {"123456789", 0.0}, {"12G4", 0.0},
      {"0x80000000", 2147483648.0}, {"a", 10.0},  {"", 0.0},          {"0x", 0.0},
      {" 1", 0.0},                 {"1 ", 0.0},  {"0xFFFFFFFF1", 0.0}, {"00000000", 0.0},
  };
  for (const Case &c : cases) EXPECT_EQ(HexToLong(ExactText(c.text).get()), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(HexToLong(nullptr), 0.0);
}

TEST(HexReaders, HexToDoubleReadsUpToSixteenCharactersAsSigned64Bits) {
  struct Case {
    const char *text;
    double expected;
  };
  // Sixteen digits are read as a signed 64-bit value, and seventeen give 0. The last eight
  // characters form the low part and the rest the high part. For "100000000G", the low part is
  // invalid and counts as 0, while the high "10" gives 16 * 2^32 = 68719476736.
  const Case cases[] = {
      {"100000000", 4294967296.0},
      {"FFFFFFFFFFFFFFFF", -1.0},
      {"FFFFFFFFFFFFFFFFF", 0.0},
      {"7FFFFFFFFFFFFFFF", 9223372036854775807.0},
      {"8000000000000000", -9223372036854775808.0},
      {"0x123456789", 4886718345.0},
      {"FF", 255.0},
      {"0x12345678", 305419896.0},  // the high part is only the prefix
      {"1G00000000", 0.0},          // an invalid high part counts as 0
      {"100000000G", 68719476736.0},  // an invalid low part counts as 0
      {"", 0.0},
  };
  for (const Case &c : cases) EXPECT_EQ(HexToDouble(ExactText(c.text).get()), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(HexToDouble(nullptr), 0.0);
}

TEST(HexReaders, HexToDwordGivesAll32Bits) {
  struct Case {
    const char *text;
    uint32_t expected;
  };
  // The digit rules match HexToLong's cases, but the result is a uint32_t, so 0xFFFFFFFF stays
  // exact.
  const Case cases[] = {
      {"FFFFFFFF", 0xFFFFFFFFu}, {"7fffffff", 2147483647u}, {"0x80000000", 0x80000000u},
      {"&hA", 10u},              {"", 0u},                  {"0x", 0u},
      {"123456789", 0u},         {"12 4", 0u},              {"g", 0u},
  };
  for (const Case &c : cases) EXPECT_EQ(codecs::HexToDword(ExactText(c.text).get()), c.expected) << c.text;
  EXPECT_EQ(codecs::HexToDword(nullptr), 0u);
}

// HexToStr of a text in a block of exactly its size, against the bytes
// expected (null: no result).
void ExpectHexToStr(const std::string &hex, const char *expected, size_t length) {
  ByteString result = HexToStr(ExactText(hex).get());
  if (!expected) {
    EXPECT_EQ(result, nullptr) << hex;
    // The result goes to FreeString even when null is expected, so a wrongly returned string is
    // still released.
    platform::FreeString(result);
  } else {
    EXPECT_EQ(Take(result), std::string(expected, length)) << hex;
  }
}

TEST(HexReaders, HexToStrDecodesPairsToBinaryBytes) {
  struct Case {
    const char *hex;
    const char *expected;  // null: no result
    size_t length;
  };
  // An odd digit count gives no result. Each pair decodes the way HexToChar reads two characters.
  // A 0x or &h prefix is just another pair, so "0x41" gives "\0A", and "4G" gives 0x04.
  const Case cases[] = {
      {"4142", "AB", 2},     {"0041", "\0A", 2}, {"41420", nullptr, 0}, {"4", nullptr, 0},
      {"", nullptr, 0},      {"0x41", "\0A", 2}, {"&h41", "\0A", 2},   {"4G41", "\x04" "A", 2},
      {"G441", "\0A", 2},    {" 1ff", "\x01\xFF", 2},
  };
  for (const Case &c : cases) ExpectHexToStr(c.hex, c.expected, c.length);
  EXPECT_EQ(HexToStr(nullptr), nullptr);
}

TEST(HexReaders, HexToStrAgreesWithPythonOnLongTexts) {
  struct Case {
    const char *hex;
    size_t hexLength;
    const char *expected;
    size_t expectedLength;
  };
  const Case cases[] = {QUENDLE_HEXTOSTR_CASES};
  for (const Case &c : cases) ExpectHexToStr(std::string(c.hex, c.hexLength), c.expected, c.expectedLength);
}

// ---- round trips ---------------------------------------------------------------------

TEST(HexRoundTrips, RandomBytesSurviveStrToHexAndHexToStr) {
  std::mt19937 rng(4242);
  for (int i = 0; i < 2000; ++i) {
    // Lengths start at 1, because an empty string gives no result from StrToHex.
    std::string data(rng() % 300 + 1, '\0');
    for (char &c : data) c = static_cast<char>(rng());
    OwnedString bytes(data);
    std::string hex = Take(StrToHex(bytes.handle, 0, 0));
    ASSERT_EQ(hex.size(), data.size() * 2);
    ASSERT_EQ(Take(HexToStr(hex.c_str())), data);

    int16_t line = static_cast<int16_t>(rng() % 40 + 1);
    std::string broken = Take(StrToHex(bytes.handle, 0, line));
    size_t breaks = (data.size() - 1) / static_cast<size_t>(line);
    ASSERT_EQ(broken.size(), data.size() * 2 + breaks * 2);
    std::string joined;
    for (char c : broken)
      if (c != '\r' && c != '\n') joined.push_back(c);
    ASSERT_EQ(joined, hex);
  }
}

TEST(HexRoundTrips, NumbersSurviveTheirWritersAndReaders) {
  std::mt19937_64 rng(1995);
  for (int v = 0; v < 256; ++v) {
    // The cast wraps nothing here, because v is at most 255.
    std::string two = Take(CharToHex(static_cast<int16_t>(v)));
    ASSERT_EQ(HexToChar(two.c_str()), v);
  }
  for (int v = 0; v < 65536; ++v) {
    // Values above 32767 wrap negative in int16_t. IntToHex writes the low 16 bits, so 65535 is
    // written as "FFFF" and reads back as 65535.
    std::string four = Take(IntToHex(static_cast<int16_t>(v)));
    ASSERT_EQ(HexToInt(four.c_str()), v);
  }
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = rng();
    uint32_t value = static_cast<uint32_t>(bits);
    // The value is below 2^32, so the writer gives exactly eight digits, which HexToLong,
    // HexToDword and strtoul all accept.
    std::string eight = Take(LongToHex(static_cast<double>(value)));
    ASSERT_EQ(HexToLong(eight.c_str()), static_cast<double>(value));
    ASSERT_EQ(codecs::HexToDword(eight.c_str()), value);
    ASSERT_EQ(std::strtoul(eight.c_str(), nullptr, 16), value);

    char sixteen[17];
    // Zero-padding to 16 digits makes HexToDouble read all 64 bits as signed. The top bit set then
    // gives a negative double.
    std::snprintf(sixteen, sizeof sixteen, "%016llX", static_cast<unsigned long long>(bits));
    ASSERT_EQ(HexToDouble(sixteen), static_cast<double>(static_cast<int64_t>(bits))) << sixteen;

    // This gives bases 2 through 16, the range strtoul checks here.
    int16_t base = static_cast<int16_t>(rng() % 15 + 2);
    std::string digits = Take(BaseConv(value, base));
    ASSERT_EQ(std::strtoul(digits.c_str(), nullptr, base), value) << digits << " base " << base;
    // No leading zeros are written, except for the value zero itself.
    ASSERT_TRUE(digits == "0" || digits[0] != '0') << digits;

    // Keeping 52 bits makes every value exact in a double.
    uint64_t wide = bits & ((uint64_t{1} << 52) - 1);
    std::string wideDigits = Take(BaseConvDouble(static_cast<double>(wide), base));
    ASSERT_EQ(std::strtoull(wideDigits.c_str(), nullptr, base), wide) << wideDigits;

    std::string binary = Take(Bin32(static_cast<int32_t>(value)));
    ASSERT_EQ(static_cast<uint32_t>(BinToDec(binary.c_str())), value);
    // DecToBin with -1 gives digits that BinToDec reads back once an "&b" prefix is added.
    std::string trimmed = Take(DecToBin(static_cast<int32_t>(value), -1));
    ASSERT_EQ(static_cast<uint32_t>(BinToDec(("&b" + trimmed).c_str())), value);
  }
}

}  // namespace
