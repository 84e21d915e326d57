/*
 * Checks the Roman numeral exports. Each value in the generated standard table must convert to its
 * numeral and back, with a leading minus for negatives. Zero and magnitudes above 10000 give the
 * null handle. Lenient reading of unusual numerals follows a second table, and RomanDigitToDecimal
 * is checked for all 256 byte values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"

namespace {

#include "roman_cases.inc"

using testing_support::ExactText;
using testing_support::Take;

struct StandardCase {
  int value;
  const char *numeral;
};
const StandardCase kStandard[] = {QUENDLE_ROMAN_STANDARD};

TEST(DecimalToRoman, WritesEveryValueInStandardFormWithEitherSign) {
  for (const StandardCase &c : kStandard) {
    ASSERT_EQ(Take(DecimalToRoman(static_cast<int16_t>(c.value))), c.numeral) << c.value;
    // The value -n must give "-" followed by the numeral for n.
    ASSERT_EQ(Take(DecimalToRoman(static_cast<int16_t>(-c.value))), std::string("-") + c.numeral) << -c.value;
  }
}

TEST(DecimalToRoman, GivesNullForZeroAndBeyondTenThousand) {
  // Zero, magnitudes from 10001 up in both signs, and both int16 extremes give null.
  for (int value : {0, 10001, -10001, -20000, 32767, -32768})
    EXPECT_EQ(DecimalToRoman(static_cast<int16_t>(value)), nullptr) << value;
}

TEST(RomanToDecimal, ReadsEveryStandardNumeralBack) {
  for (const StandardCase &c : kStandard) {
    ASSERT_EQ(RomanToDecimal(ExactText(c.numeral).get()), c.value) << c.numeral;
    ASSERT_EQ(RomanToDecimal(ExactText(std::string("-") + c.numeral).get()), -c.value) << c.numeral;
  }
}

TEST(RomanToDecimal, ReadsOddNumeralsLeniently) {
  struct Case {
    const char *numeral;
    int expected;
  };
  const Case cases[] = {QUENDLE_ROMAN_LENIENT};
  // A null numeral reads as 0.
  for (const Case &c : cases) EXPECT_EQ(RomanToDecimal(ExactText(c.numeral).get()), c.expected) << '"' << c.numeral << '"';
  EXPECT_EQ(RomanToDecimal(nullptr), 0);
}

TEST(RomanDigitToDecimal, GivesLetterValuesInEitherCase) {
  const std::string letters = "IVXLCDM";
  const int values[] = {1, 5, 10, 50, 100, 500, 1000};
  for (int code = 0; code < 256; ++code) {
    const size_t upper = letters.find(static_cast<char>(code));
    // Subtracting 32 maps a lowercase letter to its capital, so code 100, 'd', looks up 'D' and
    // expects 500.
    const size_t lower = letters.find(static_cast<char>(code - 32));
    int expected = 0;
    if (code != 0 && upper != std::string::npos) expected = values[upper];
    if (code >= 'a' && code <= 'z' && lower != std::string::npos) expected = values[lower];
    EXPECT_EQ(RomanDigitToDecimal(static_cast<uint8_t>(code)), expected) << code;
  }
  EXPECT_EQ(RomanDigitToDecimal(100), 500);  // "d"
  EXPECT_EQ(RomanDigitToDecimal(65), 0);     // "A"
}

}  // namespace
