/*
 * Checks the two process-wide generators: a 32-bit linear congruential one, reached through
 * Randomise and Random, and a Mersenne generator, reached through MTRandomise, MTRnd and
 * MTRndDouble. It also checks the random-text builders that draw from them. Both generators keep
 * shared state, so each test seeds the generator first and then checks draws in order. A zero seed
 * reads the clock, which PinnedClock fixes at 417 for the test's scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "random/random.h"
#include "support/bytestring_support.h"
#include "platform/system.h"
#include "quendle.h"

using testing_support::Take;

namespace {
uint32_t FixedClock() { return 417; }

// While this object exists, the platform clock reads 417. Its destructor hands the clock back, so
// a failing assertion cannot leak the fixed clock into later tests.
struct PinnedClock {
  PinnedClock() { platform::SetClockForTesting(FixedClock); }
  ~PinnedClock() { platform::SetClockForTesting(nullptr); }
};
}  // namespace

TEST(Lcg, MatchesTheClassicRuntimeSequence) {
  Randomise(1);
  const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
  // With seed 1 these are the first five draws over the 15-bit range 0 to 32767.
  for (int32_t value : expected) EXPECT_EQ(Random(0, 32767), value);
}

TEST(Lcg, ZeroSeedTakesTheClockMilliseconds) {
  PinnedClock clock;
  Randomise(0);
  EXPECT_EQ(random_numbers::LcgState(), 417u);
  Randomise(-2);
  // -2 as a 16-bit seed widens to the 32-bit pattern 0xFFFFFFFE.
  EXPECT_EQ(random_numbers::LcgState(), 0xFFFFFFFEu) << "16-bit seeds are sign-extended";
}

TEST(Lcg, JumpAheadEqualsStepping) {
  // Distances around the powers of two the jump is assembled from.
  const uint32_t distances[] = {0, 1, 2, 3, 7, 8, 9, 255, 256, 257, 65535, 65536, 65537, 100003};
  // The seeds include the all-ones state, so the jump's arithmetic must wrap at 2^32 just as
  // single steps do.
  for (uint32_t seed : {1u, 0x9E3779B9u, 0xFFFFFFFFu}) {
    for (uint32_t distance : distances) {
      uint32_t stepped = seed;
      // Stepping one at a time is the reference; the largest distance, 100003, costs that many
      // steps for each seed.
      for (uint32_t i = 0; i < distance; ++i) random_numbers::LcgStep(stepped);
      EXPECT_EQ(random_numbers::LcgAdvance(seed, random_numbers::LcgJumpAhead(distance)), stepped)
          << "seed " << seed << " distance " << distance;
    }
    // The period is 2^32: one step more than the longest jump comes back round.
    uint32_t wrapped = random_numbers::LcgAdvance(seed, random_numbers::LcgJumpAhead(0xFFFFFFFFu));
    random_numbers::LcgStep(wrapped);
    EXPECT_EQ(wrapped, seed);
  }
}

// Each reseed with 5 restarts the sequence, so each comparison sees the same first draw.
TEST(Random, RangeRules) {
  Randomise(5);
  int32_t first = Random(1, 6);
  Randomise(5);
  EXPECT_EQ(Random(6, 1), first) << "reversed bounds are exchanged";
  Randomise(5);
  EXPECT_EQ(Random(3, 3), 3);
  // Random(3, 3) returns 3 without drawing, which is why the next Random(1, 6) still yields the
  // first draw.
  EXPECT_EQ(Random(1, 6), first) << "equal bounds consume no draw";
  for (int i = 0; i < 2000; ++i) {
    int32_t v = Random(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 4);
  }
}

TEST(Random, WideSpansOnlyReachTheirLowest32768Values) {
  Randomise(9);
  for (int i = 0; i < 1000; ++i) {
    int32_t v = Random(1000, 1000000);
    ASSERT_GE(v, 1000);
    // The span here is 999001, but each draw carries only 15 bits, so no result can pass 1000 +
    // 32767.
    ASSERT_LT(v, 1000 + 32768);
  }
  // The full 32-bit range wraps the span to 0: the raw draw comes back.
  Randomise(1);
  // INT32_MAX - INT32_MIN + 1 wraps to 0 in 32 bits. That zero span makes the call return the
  // first draw for seed 1, which is 41.
  EXPECT_EQ(Random(INT32_MIN, INT32_MAX), 41);
}

TEST(Mersenne, MatchesThePublishedOutputs) {
  MTRandomise(5489);
  EXPECT_EQ(random_numbers::MersenneWord(), 3499211612u);
  // After the first word, this loop draws words 2 through 9999, so the next call reads the 10000th
  // word after seeding.
  for (int i = 2; i < 10000; ++i) random_numbers::MersenneWord();
  EXPECT_EQ(random_numbers::MersenneWord(), 4123659995u);
}

TEST(Mersenne, RangeUsesUnsignedRemainder) {
  MTRandomise(5489);
  // 3499211612 mod 10 = 2
  EXPECT_EQ(MTRnd(0, 9), 2);
  MTRandomise(5489);
  // Reversed bounds are exchanged, so 9, 0 acts like 0, 9. Equal bounds give that bound back.
  EXPECT_EQ(MTRnd(9, 0), 2);
  EXPECT_EQ(MTRnd(4, 4), 4);
  MTRandomise(5489);
  EXPECT_EQ(MTRnd(INT32_MIN, INT32_MAX), static_cast<int32_t>(3499211612u)) << "full range gives the raw word";
}

TEST(Mersenne, DoubleLiesWithinLowAndLowPlusOne) {
  MTRandomise(5489);
  // The value is the raw word divided by 2^32 - 1. It is therefore tied to the low bound alone,
  // whatever the high bound is.
  EXPECT_DOUBLE_EQ(MTRndDouble(0, 10), 3499211612.0 / 4294967295.0);
  for (int i = 0; i < 1000; ++i) {
    double v = MTRndDouble(0, 10);
    ASSERT_GE(v, 0.0);
    ASSERT_LE(v, 1.0);
  }
  // Unlike MTRnd, which exchanges reversed bounds, this gives NaN when high is below low.
  EXPECT_TRUE(std::isnan(MTRndDouble(5, 4)));
}

TEST(Mersenne, ZeroSeedTakesTheClockMilliseconds) {
  PinnedClock clock;
  MTRandomise(0);
  uint32_t fromClock = random_numbers::MersenneWord();
  MTRandomise(417);
  // A zero seed is the same as seeding with the clock's value.
  EXPECT_EQ(random_numbers::MersenneWord(), fromClock);
}

namespace {
bool AllOf(const std::string &s, int (*pred)(int)) {
  // Each char goes through unsigned char first, because the <cctype> predicates are undefined for
  // negative values other than EOF.
  return std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}
int IsUpperHex(int c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); }
int IsLowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }
int IsBinary(int c) { return c == '0' || c == '1'; }
}  // namespace

// Mode 5 is left out here because it produces arbitrary bytes. Modes 12 and -1 both yield letters.
// Each mode is run through both the LCG-based and the Mersenne-based builder.
TEST(RandomStr, ModesGiveTheirCharacterSets) {
  struct Case {
    int16_t mode;
    int (*pred)(int);
  } cases[] = {{0, std::isalpha}, {1, std::islower}, {2, std::isupper}, {3, std::isdigit}, {4, std::isalnum},
               {6, IsUpperHex},   {7, IsBinary},     {8, IsBinary},     {9, IsBinary},     {10, IsLowerHex},
               {11, std::isalnum}, {12, std::isalpha}, {-1, std::isalpha}};
  Randomise(3);
  for (const auto &c : cases) {
    for (auto generator : {RandomStr, MTRandomStr}) {
      std::string s = Take(generator(200, c.mode));
      ASSERT_EQ(s.size(), 200u);
      EXPECT_TRUE(AllOf(s, c.pred)) << "mode " << c.mode << ": " << s;
    }
  }
}

TEST(RandomStr, MixedModesReallyMix) {
  Randomise(11);
  std::string letters = Take(RandomStr(400, 0));
  EXPECT_TRUE(std::any_of(letters.begin(), letters.end(), ::isupper));
  EXPECT_TRUE(std::any_of(letters.begin(), letters.end(), ::islower));
  std::string mostlyZero = Take(RandomStr(4000, 8));
  auto ones = std::count(mostlyZero.begin(), mostlyZero.end(), '1');
  // Mode 8 should give about one '1' in four, so 4000 characters should hold about 1000 ones. The
  // 700 to 1300 window leaves room for chance.
  EXPECT_GT(ones, 700);
  EXPECT_LT(ones, 1300) << "about one in four";
  std::string mostlyOne = Take(RandomStr(4000, 9));
  auto zeros = std::count(mostlyOne.begin(), mostlyOne.end(), '0');
  EXPECT_GT(zeros, 700);
  EXPECT_LT(zeros, 1300);
}

TEST(RandomStr, BinaryModeKeepsItsLengthAndNonPositiveLengthsGiveNull) {
  Randomise(2);
  // Mode 5 can produce zero bytes, so the full 4096-byte length must survive Take.
  std::string bytes = Take(RandomStr(4096, 5));
  EXPECT_EQ(bytes.size(), 4096u);
  EXPECT_NE(bytes.find('\0'), std::string::npos);
  EXPECT_EQ(RandomStr(0, 2), nullptr);
  EXPECT_EQ(RandomStr(-1, 2), nullptr);
  EXPECT_EQ(MTRandomStr(0, 2), nullptr);
}

TEST(RandomStr, DrawsUpperCaseLettersFromTheLcgInOrder) {
  Randomise(1);
  // Draws 41, 18467, 6334, 26500 -> 65 + r % 26
  EXPECT_EQ(Take(RandomStr(4, 2)), std::string({char(65 + 41 % 26), char(65 + 18467 % 26), char(65 + 6334 % 26),
                                                 char(65 + 26500 % 26)}));
}

TEST(RandomStr, ReseedsTheMersenneGeneratorFromTheClock) {
  PinnedClock clock;
  MTRandomise(5489);
  Take(RandomStr(1, 0));
  // This next word equals the first word after seeding with 417. So the call left the Mersenne
  // generator freshly reseeded from the clock, with no word drawn from it since.
  uint32_t after = random_numbers::MersenneWord();
  MTRandomise(417);
  EXPECT_EQ(random_numbers::MersenneWord(), after);
}

TEST(GenerateRandomText, TerminatesAndHandlesEmptyCounts) {
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  // A count of 0 still writes the terminator at index 0. A count of 4 writes four characters and
  // puts the terminator at index 4, so the buffer needs count + 1 bytes.
  random_numbers::GenerateRandomText(buffer, 0, 2, false);
  EXPECT_EQ(buffer[0], '\0');
  random_numbers::GenerateRandomText(buffer, 4, 2, true);
  EXPECT_EQ(buffer[4], '\0');
  EXPECT_TRUE(AllOf(std::string(buffer, 4), std::isupper));
}
