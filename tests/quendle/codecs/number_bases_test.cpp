/*
 * Checks the numeric-text conversions against tables of calls and expected text: BaseConv and
 * BaseConvDouble writing a value in a given base, Bin8, Bin16, Bin32 and DecToBin writing binary
 * digits, and BinToDec reading them back. Each row carries a label that is streamed into the
 * failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"

namespace {

using testing_support::ExactText;
using testing_support::Take;

TEST(OtherBases, BaseConvWritesDigitsWithoutLeadingZeros) {
  struct Case {
    const char *what;
    ByteString result;
    const char *expected;  // null: no result
  };
  // Every call runs while the array is built, before any check, so each result is still freed
  // afterwards: by Take on the text branch, by FreeString on the null branch.
  const Case cases[] = {
      {"BaseConv(255, 16)", BaseConv(255, 16), "FF"},
      {"BaseConv(255, 2)", BaseConv(255, 2), "11111111"},
      {"BaseConv(-1, 16)", BaseConv(static_cast<uint32_t>(-1), 16), "FFFFFFFF"},
      {"BaseConv(-1, 2)", BaseConv(static_cast<uint32_t>(-1), 2), "11111111111111111111111111111111"},
      {"BaseConv(5, 17)", BaseConv(5, 17), nullptr},
      {"BaseConv(5, 1)", BaseConv(5, 1), nullptr},
      {"BaseConv(5, -16)", BaseConv(5, -16), nullptr},
      {"BaseConv(0, 10)", BaseConv(0, 10), "0"},
      {"BaseConv(100, 10)", BaseConv(100, 10), "100"},
      {"BaseConvDouble(2^52-1, 16)", BaseConvDouble(4503599627370495.0, 16), "FFFFFFFFFFFFF"},
      {"BaseConvDouble(2^52, 16)", BaseConvDouble(4503599627370496.0, 16), nullptr},
      {"BaseConvDouble(255, 2)", BaseConvDouble(255, 2), "11111111"},
      {"BaseConvDouble(255.9, 10)", BaseConvDouble(255.9, 10), "255"},
      {"BaseConvDouble(0, 7)", BaseConvDouble(0, 7), "0"},
      {"BaseConvDouble(-0.5, 10)", BaseConvDouble(-0.5, 10), "0"},
      {"BaseConvDouble(-1, 10)", BaseConvDouble(-1, 10), nullptr},
      {"BaseConvDouble(NaN, 10)", BaseConvDouble(std::nan(""), 10), nullptr},
      {"BaseConvDouble(5, 17)", BaseConvDouble(5, 17), nullptr},
  };
  for (const Case &c : cases) {
    if (!c.expected) {
      EXPECT_EQ(c.result, nullptr) << c.what;
      platform::FreeString(c.result);
    } else {
      EXPECT_EQ(Take(c.result), c.expected) << c.what;
    }
  }
}

TEST(OtherBases, BinaryDigitsKeepOrTrimLeadingZeros) {
  struct Case {
    const char *what;
    ByteString result;
    const char *expected;
  };
  // DecToBin with 0 pads to the first of 8, 16 or 32 digits that holds the value: 256 needs 9 bits
  // and so gets 16, 65536 needs 17 and gets 32, and -1 fills 32; with -1 or 1 leading zeros go,
  // leaving 0 as empty text.
  const Case cases[] = {
      {"Bin8(5)", Bin8(5), "00000101"},
      {"Bin16(-1)", Bin16(-1), "1111111111111111"},
      {"Bin16(0x8001)", Bin16(static_cast<int16_t>(0x8001)), "1000000000000001"},
      {"Bin32(1)", Bin32(1), "00000000000000000000000000000001"},
      {"DecToBin(5, 0)", DecToBin(5, 0), "00000101"},
      {"DecToBin(5, -1)", DecToBin(5, -1), "101"},
      {"DecToBin(255, 0)", DecToBin(255, 0), "11111111"},
      {"DecToBin(256, 0)", DecToBin(256, 0), "0000000100000000"},
      {"DecToBin(65536, 0)", DecToBin(65536, 0), "00000000000000010000000000000000"},
      {"DecToBin(-1, 0)", DecToBin(-1, 0), "11111111111111111111111111111111"},
      {"DecToBin(0, 1)", DecToBin(0, 1), ""},
  };
  for (const Case &c : cases) EXPECT_EQ(Take(c.result), c.expected) << c.what;
  ByteString emptyResult = DecToBin(0, 1);
  EXPECT_NE(emptyResult, nullptr) << "0 trimmed is an empty ByteString, not null";
  platform::FreeString(emptyResult);
}

TEST(OtherBases, BinToDecReadsTheLeadingBinaryRun) {
  struct Case {
    const char *text;
    int32_t expected;
  };
  // An optional &b or &B is skipped, then the leading run of 0 and 1 digits is read: 10x1 stops at
  // x and gives 2, while a bare prefix, a non-binary first character or empty text gives 0.
  const Case cases[] = {
      {"101", 5},  {"&b101", 5},   {"&B101", 5}, {"10x1", 2}, {"&b", 0},   {"", 0},
      {"x101", 0}, {"&b2", 0},     {"0", 0},     {"11111111111111111111111111111111", -1},
      {"10000000000000000000000000000000", static_cast<int32_t>(0x80000000u)},
      {"1" "00000000000000000000000000000101", 5},  // 33 digits keep their low 32 bits
  };
  for (const Case &c : cases) EXPECT_EQ(BinToDec(ExactText(c.text).get()), c.expected) << c.text;
  EXPECT_EQ(BinToDec(nullptr), 0);
}

}  // namespace
