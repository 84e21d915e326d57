/*
 * Checks the shift and rotate helpers for 8-, 16- and 32-bit operands against generated cases, and
 * checks the nibble or byte reversals and the half extractors against fixed values. The width
 * column picks the helper family, and each input is first narrowed to that width.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "quendle.h"

namespace {

#include "numeric_cases.inc"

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
    // 8 selects the unsigned byte helpers and 16 the int16_t ones. Any other width falls through
    // to the int32_t helpers.
    switch (c.width) {
      case 8: {
        // The narrowing keeps the low bits of the generated value, so the table may hold the value
        // at any width.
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

// RotateByte swaps the two nibbles, RotateInt swaps the two bytes and RotateLong reverses all four
// bytes. Each writes its result back through the pointer and also returns it.
TEST(ByteOrder, RotationsChangeTheirArgumentInPlace) {
  uint8_t byte = 0x12;
  EXPECT_EQ(RotateByte(&byte), 0x21);
  EXPECT_EQ(byte, 0x21);
  int16_t word = 0x1234;
  EXPECT_EQ(RotateInt(&word), 0x3412);
  EXPECT_EQ(word, 0x3412);
  int32_t longValue = 0x12345678;
  EXPECT_EQ(RotateLong(&longValue), 0x78563412);
  EXPECT_EQ(longValue, 0x78563412);
  int32_t high = static_cast<int32_t>(0x80000001u);
  // 0x80000001 becomes 0x01000080, which shows the top bit is moved down without sign extension. A
  // null pointer gives 0.
  EXPECT_EQ(RotateLong(&high), 0x01000080);
  EXPECT_EQ(RotateByte(nullptr), 0);
  EXPECT_EQ(RotateInt(nullptr), 0);
  EXPECT_EQ(RotateLong(nullptr), 0);
}

TEST(WordAndByteHalves, ExtractTheirBits) {
  EXPECT_EQ(HiWord(0x12345678), 0x1234);
  // HiWord returns the top half as an unsigned value, so -1 gives 65535. LoWord, by contrast,
  // returns its half as signed, so 0xFFFF reads back as -1.
  EXPECT_EQ(HiWord(-1), 65535);
  EXPECT_EQ(HiByte(0x1234), 0x12);
  EXPECT_EQ(HiByte(-1), 0xFF);
  EXPECT_EQ(LoWord(0x12345678), 0x5678);
  EXPECT_EQ(LoWord(0x0000FFFF), -1);
  EXPECT_EQ(LoByte(0x1234), 0x34);
  EXPECT_EQ(LoByte(-1), 0xFF);
}

}  // namespace
