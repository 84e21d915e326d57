/*
 * Checks the packers Mki, Mkl, Mkf and Mkd against exact little-endian bytes and the readers Cvi,
 * Cvl, Cvf and Cvd against short, null and well-formed input, then round-trips every 16-bit
 * integer and a fixed-seed stream of random bit patterns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Bytes;
using testing_support::OwnedString;
using testing_support::Take;

struct PackCase {
  const char *what;
  // A capture-less lambda stored as a function pointer, so each packer is called inside the
  // checking loop rather than while the table is built.
  ByteString (*pack)();
  std::string bytes;
};

TEST(Packing, WritesLittleEndianBytes) {
  // Mki writes four bytes with the 16-bit value in the low two and zeros above, so -1 gives FF FF
  // 00 00; Mkl(-2) is two's complement FE FF FF FF, and 1.0f is 0x3F800000 stored low byte first.
  const PackCase cases[] = {
      {"Mki(1)", [] { return Mki(1); }, Bytes({0x01, 0, 0, 0})},
      {"Mki(-1)", [] { return Mki(-1); }, Bytes({0xFF, 0xFF, 0, 0})},
      {"Mki(0x1234)", [] { return Mki(0x1234); }, Bytes({0x34, 0x12, 0, 0})},
      {"Mki(-32768)", [] { return Mki(-32768); }, Bytes({0x00, 0x80, 0, 0})},
      {"Mkl(256)", [] { return Mkl(256); }, Bytes({0x00, 0x01, 0, 0})},
      {"Mkl(-2)", [] { return Mkl(-2); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
      {"Mkl(0x12345678)", [] { return Mkl(0x12345678); }, Bytes({0x78, 0x56, 0x34, 0x12})},
      {"Mkf(1.0)", [] { return Mkf(1.0f); }, Bytes({0x00, 0x00, 0x80, 0x3F})},
      {"Mkf(-2.5)", [] { return Mkf(-2.5f); }, Bytes({0x00, 0x00, 0x20, 0xC0})},
      {"Mkd(1.0)", [] { return Mkd(1.0); }, Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
      {"Mkd(-0.0)", [] { return Mkd(-0.0); }, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80})},
  };
  for (const PackCase &c : cases) EXPECT_EQ(Take(c.pack()), c.bytes) << c.what;
}

TEST(Packing, ReadsLittleEndianBytesAndRefusesShortInput) {
  struct IntCase {
    const char *what;
    int32_t(QCALL *read)(const char *);
    std::string bytes;
    int32_t expected;
  };
  // Cvi takes the first two bytes as a signed 16-bit value and ignores the rest, Cvl four; fewer
  // bytes than that give 0 rather than a partial read.
  const IntCase cases[] = {
      {"Cvi FF FF", Cvi, Bytes({0xFF, 0xFF}), -1},
      {"Cvi 00 01", Cvi, Bytes({0x00, 0x01}), 256},
      {"Cvi 00 80", Cvi, Bytes({0x00, 0x80}), -32768},
      {"Cvi FF 7F", Cvi, Bytes({0xFF, 0x7F}), 32767},
      {"Cvi reads two bytes of four", Cvi, Bytes({0x02, 0x00, 0x7F, 0x7F}), 2},
      {"Cvi of one byte", Cvi, Bytes({0x05}), 0},
      {"Cvl 00 01 00 00", Cvl, Bytes({0x00, 0x01, 0x00, 0x00}), 256},
      {"Cvl FF FF FF FF", Cvl, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), -1},
      {"Cvl of two bytes", Cvl, Bytes({0x01, 0x02}), 0},
      {"Cvl of three bytes", Cvl, Bytes({0x01, 0x02, 0x03}), 0},
  };
  for (const IntCase &c : cases) {
    OwnedString packed(c.bytes);
    EXPECT_EQ(c.read(packed.handle), c.expected) << c.what;
  }
  EXPECT_EQ(Cvi(nullptr), 0);
  EXPECT_EQ(Cvl(nullptr), 0);
  EXPECT_EQ(Cvf(nullptr), 0.0f);
  EXPECT_EQ(Cvd(nullptr), 0.0);
  // Cvd needs eight bytes and Cvf four, so seven and three bytes give zero.
  OwnedString seven(std::string(7, '\x11'));
  EXPECT_EQ(Cvd(seven.handle), 0.0);
  OwnedString three(std::string(3, '\x11'));
  EXPECT_EQ(Cvf(three.handle), 0.0f);
  OwnedString one(Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(Cvd(one.handle), 1.0);
}

TEST(Packing, EveryIntegerRoundTrips) {
  for (int v = -32768; v <= 32767; ++v) {
    OwnedString packed(Take(Mki(static_cast<int16_t>(v))));
    ASSERT_EQ(Cvi(packed.handle), v);
  }
}

TEST(Packing, RandomValuesRoundTripBitForBit) {
  // The fixed seed makes every run test the same patterns; each draw gives the int its low 32
  // bits, the float its high 32 and the double all 64.
  std::mt19937_64 rng(20110401);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = rng();
    int32_t l = static_cast<int32_t>(bits);
    OwnedString packedLong(Take(Mkl(l)));
    ASSERT_EQ(Cvl(packedLong.handle), l);

    float f;
    uint32_t fbits = static_cast<uint32_t>(bits >> 32);
    std::memcpy(&f, &fbits, 4);
    if (std::isnan(f)) continue;  // a NaN may come back with its quiet bit set
    OwnedString packedFloat(Take(Mkf(f)));
    float back = Cvf(packedFloat.handle);
    // memcmp compares bit patterns, so 0.0 and -0.0, which == would call equal, must come back
    // unchanged.
    ASSERT_EQ(std::memcmp(&back, &f, 4), 0) << fbits;

    double d;
    std::memcpy(&d, &bits, 8);
    if (std::isnan(d)) continue;
    OwnedString packedDouble(Take(Mkd(d)));
    double backDouble = Cvd(packedDouble.handle);
    ASSERT_EQ(std::memcmp(&backDouble, &d, 8), 0) << bits;
  }
}

}  // namespace
