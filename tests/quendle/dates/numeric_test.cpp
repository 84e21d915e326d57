/*
 * Checks the rounding, number-part, shift and rotation, bit-packing and IsAllChar exports. Most
 * cases come from macros in numeric_cases.inc and are compared with exact equality. BitPack and
 * BitUnPack inputs pass through testing_support::ExactText, and Take turns each ByteString result
 * into a std::string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"

namespace {

#include "numeric_cases.inc"

using testing_support::ExactText;
using testing_support::Take;

TEST(Round, AgreesWithPythonOnGeneratedCases) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  // QUENDLE_ROUND_CASES expands to brace lists of this Case, and results must match bit for bit,
  // with no tolerance.
  const Case cases[] = {QUENDLE_ROUND_CASES};
  for (const Case &c : cases)
    EXPECT_EQ(Round(c.value, static_cast<int16_t>(c.decimals)), c.expected) << c.value << " to " << c.decimals;
}

TEST(NumberParts, AgreeWithPythonOnGeneratedCases) {
  struct Case {
    double value, divisor, ceil, floor, remainder, fraction, whole;
  };
  const Case cases[] = {QUENDLE_PARTS_CASES};
  for (const Case &c : cases) {
    EXPECT_EQ(Ceil(c.value), c.ceil) << c.value;
    EXPECT_EQ(Floor(c.value), c.floor) << c.value;
    EXPECT_EQ(FMod(c.value, c.divisor), c.remainder) << c.value << " mod " << c.divisor;
    EXPECT_EQ(Fraction(c.value), c.fraction) << c.value;
    EXPECT_EQ(Integral(c.value), c.whole) << c.value;
  }
}

// A zero divisor and a NaN value both give NaN. Integral keeps infinity, and Fraction of negative
// infinity is 0.
TEST(NumberParts, ZeroDivisorAndNonNumbers) {
  EXPECT_TRUE(std::isnan(FMod(1.0, 0.0)));
  EXPECT_TRUE(std::isnan(Round(std::nan(""), 2)));
  EXPECT_EQ(Integral(INFINITY), INFINITY);
  EXPECT_EQ(Fraction(-INFINITY), 0.0);
}

TEST(ShiftsAndRotations, AgreeWithPythonOnGeneratedCases) {
  struct Case {
    int width;
    int64_t value;
    int32_t count;
    int64_t shl, shr, rotl, rotr;
  };
  const Case cases[] = {QUENDLE_SHIFT_CASES};
  for (const Case &c : cases) {
    const std::string what = std::to_string(c.width) + " bits, " + std::to_string(c.value) + " by " + std::to_string(c.count);
    // Width 8 runs the Byte functions on uint8_t, width 16 the Int functions on int16_t, and any
    // other width the Long functions on int32_t. Results are compared with the table's int64_t
    // values.
    switch (c.width) {
      case 8: {
        const uint8_t v = static_cast<uint8_t>(c.value);
        EXPECT_EQ(ShlByte(v, c.count), c.shl) << what;
        EXPECT_EQ(ShrByte(v, c.count), c.shr) << what;
        EXPECT_EQ(RotlByte(v, c.count), c.rotl) << what;
        EXPECT_EQ(RotrByte(v, c.count), c.rotr) << what;
        break;
      }
      case 16: {
        const int16_t v = static_cast<int16_t>(c.value);
        EXPECT_EQ(ShlInt(v, c.count), c.shl) << what;
        EXPECT_EQ(ShrInt(v, c.count), c.shr) << what;
        EXPECT_EQ(RotlInt(v, c.count), c.rotl) << what;
        EXPECT_EQ(RotrInt(v, c.count), c.rotr) << what;
        break;
      }
      default: {
        const int32_t v = static_cast<int32_t>(c.value);
        EXPECT_EQ(ShlLong(v, c.count), c.shl) << what;
        EXPECT_EQ(ShrLong(v, c.count), c.shr) << what;
        EXPECT_EQ(RotlLong(v, c.count), c.rotl) << what;
        EXPECT_EQ(RotrLong(v, c.count), c.rotr) << what;
      }
    }
  }
}

TEST(BitPack, AgreesWithThePackingTableOnGeneratedCases) {
  struct Case {
    const char *text;
    int32_t maximum;
    const char *packed;
    size_t length;
  };
  const Case cases[] = {QUENDLE_PACK_CASES};
  for (const Case &c : cases) {
    // A null text in the table reaches BitPack as null rather than going into ExactText.
    ByteString result = BitPack(c.text ? ExactText(c.text).get() : nullptr, c.maximum);
    // A null packed entry means BitPack must refuse the text with null.
    if (!c.packed) {
      EXPECT_EQ(result, nullptr) << c.text;
      continue;
    }
    EXPECT_EQ(Take(result), std::string(c.packed, c.length)) << c.text << " max " << c.maximum;
  }
  EXPECT_EQ(BitPack(nullptr, 0), nullptr);
}

TEST(BitUnPack, AgreesWithThePackingTableOnGeneratedCases) {
  struct Case {
    const char *data;
    size_t length;
    int32_t maximum;
    const char *text;
  };
  const Case cases[] = {QUENDLE_UNPACK_CASES};
  for (const Case &c : cases) {
    ByteString result = BitUnPack(ExactText(std::string(c.data, c.length)).get(), c.maximum);
    if (!c.text) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    EXPECT_EQ(Take(result), c.text) << c.length << " bytes, max " << c.maximum;
  }
  EXPECT_EQ(BitUnPack(nullptr, 0), nullptr);
}

// Every text of one to five characters over the 15-character alphabet is packed and unpacked,
// which is 15^5 = 759375 texts at length five.
TEST(BitPack, EveryTextOfTheAlphabetRoundTrips) {
  const std::string alphabet = "0123456789+,-. ";
  for (size_t length = 1; length <= 5; ++length) {
    std::string text(length, '0');
    for (size_t counter = 0;; ++counter) {
      size_t n = counter;
      // The counter's base-15 digits fill the text. Once the counter reaches 15 to the power of
      // the length, a carry remains in n and that length ends. For example, at length 1, counter
      // 15 leaves n = 1.
      for (size_t i = 0; i < length; ++i, n /= alphabet.size()) text[i] = alphabet[n % alphabet.size()];
      if (n != 0) break;
      std::string packed = Take(BitPack(text.c_str(), 0));
      // Two characters fill one byte, so 5 characters pack into (5 + 1) / 2 = 3 bytes. No packed
      // byte may be zero, so the result passes to BitUnPack as zero-terminated text.
      ASSERT_EQ(packed.size(), (length + 1) / 2) << text;
      ASSERT_EQ(packed.find('\0'), std::string::npos) << text;
      ASSERT_EQ(Take(BitUnPack(packed.c_str(), 0)), text);
    }
  }
}

// Only the first byte of character counts, so ab matches aaa. Null matches only null, empty text
// matches only an empty character, and bytes compare exactly, case included.
TEST(IsAllChar, ComparesEveryByteWithTheFirstOfTheCharacter) {
  struct Case {
    const char *text, *character;
    int32_t expected;
  };
  const Case cases[] = {
      {"aaa", "a", -1}, {"aab", "a", 0},     {"", "", -1},         {"", "a", 0},       {"aaa", "", 0},
      {"aaa", "ab", -1}, {"a", "a", -1},     {nullptr, nullptr, -1}, {nullptr, "a", 0}, {"aaa", nullptr, 0},
      {"\xFF\xFF", "\xFF", -1}, {"Aa", "a", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsAllChar(c.text, c.character), c.expected)
        << (c.text ? c.text : "(null)") << " / " << (c.character ? c.character : "(null)");
}

}  // namespace
